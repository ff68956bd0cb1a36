#include "automation/AccountSteps.h"

namespace quillcast::AccountSteps {

QList<DocumentStep> login(const AccountDetails& d, bool pressLogin)
{
    QList<DocumentStep> steps{DocumentStep::setText(QStringLiteral("f_username"), d.email),
                              DocumentStep::setText(QStringLiteral("f_password"), d.password)};
    // Without a password (none saved, or one that cannot be decrypted) a
    // press could only fail, and a failed login counts against the account
    // at some sites.
    if (pressLogin && !d.password.isEmpty())
        steps.append(DocumentStep::click(QStringLiteral("B7")));
    return steps;
}

QList<DocumentStep> signup(const AccountDetails& d)
{
    QList<DocumentStep> steps{
        DocumentStep::setText(QStringLiteral("f_emailaddress"), d.email),
        DocumentStep::setText(QStringLiteral("f_reemailaddress"), d.email),
        DocumentStep::setText(QStringLiteral("f_password"), d.password),
        DocumentStep::setText(QStringLiteral("f_repassword"), d.password),
        DocumentStep::setText(QStringLiteral("f_fname"), d.firstName),
        DocumentStep::setText(QStringLiteral("f_lname"), d.lastName),
        DocumentStep::setText(QStringLiteral("f_address1"), d.address1),
        DocumentStep::setText(QStringLiteral("f_address2"), d.address2),
        DocumentStep::setText(QStringLiteral("f_city"), d.city),
        DocumentStep::setText(QStringLiteral("f_state"), d.state),
    };
    if (d.countryId)
        steps.append(DocumentStep::setNumber(QStringLiteral("f_country_id"), *d.countryId));
    steps.append(DocumentStep::setText(QStringLiteral("f_phone"), d.phone));
    steps.append(DocumentStep::setText(QStringLiteral("f_fax"), d.fax));
    if (d.consent) {
        steps.append(DocumentStep::click(QStringLiteral("f_terms")));
        // An account made without a password could not be logged in to.
        if (!d.password.isEmpty())
            steps.append(DocumentStep::click(QStringLiteral("sumbit")));
    }
    return steps;
}

QList<DocumentStep> penName(const AccountDetails& d, bool submit)
{
    QList<DocumentStep> steps{DocumentStep::setText(QStringLiteral("f_penname"), d.penName)};
    if (submit)
        steps.append(DocumentStep::click(QStringLiteral("submit")));
    return steps;
}

} // namespace quillcast::AccountSteps
