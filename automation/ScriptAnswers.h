#pragma once

#include "browser/Browser.h"

#include <QString>

namespace quillcast {

// How the directory script answers the forms the author sends, read from
// the page that came back. The script answers a refusal with an ordinary
// page (HTTP 200) that gives its reasons as text, so the status alone says
// nothing.

struct ArticleVerdict
{
    bool refused = false;
    // The site's own words, as plain text on one line, at most
    // kMaxReasonLength characters.
    QString reason;
};

// Refused when the page carries one of the script's refusal texts, or shows
// the article form again with a list of reasons above it.
ArticleVerdict judgeArticleAnswer(const AnswerPage& page);

// How the site answered a sign-up: refused when the page shows the sign-up
// form again (the script does so with its reasons above it), with those
// reasons; taken otherwise.
struct SignupVerdict
{
    bool refused = false;
    QString reason; // as ArticleVerdict's
};
SignupVerdict judgeSignupAnswer(const AnswerPage& page);

enum class PenNameAnswer
{
    Other,         // nothing the script says of a pen name it has
    TakenByOthers, // another author uses the name at the site
    AlreadyYours   // the author added it there before: it is set
};

// What the pen-name page said of the name that was sent.
PenNameAnswer judgePenNameAnswer(const QString& pageText);

constexpr int kMaxReasonLength = 300;

// Blanks and line breaks run together into one space, at most
// kMaxReasonLength characters (cut with an ellipsis).
QString reasonText(const QString& text);

} // namespace quillcast
