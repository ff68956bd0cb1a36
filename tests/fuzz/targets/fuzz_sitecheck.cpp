// The site checker's reading of what a site sends: the answer read within
// its caps, whole or in pieces, then judged, with the link scan over the
// page. The first input byte picks the caps and the piece size, the rest is
// the answer.
//
// Properties: no more is used or kept than the caps allow; reading in
// pieces gives what reading whole gives; every judgement names its entry
// and gives a reason where one is due; a page judged alive is a 2xx answer
// whose kept bytes link to the script's pages.

#include "FuzzSupport.h"
#include "sitecheck/Classification.h"
#include "sitecheck/HttpResponseReader.h"

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

struct Reading
{
    HttpResponseReader::State state;
    HttpResponseReader::Problem problem;
    int status;
    QByteArray body;
    QByteArray location;
    qsizetype used;

    bool operator==(const Reading&) const = default;
};

Reading readAnswer(QByteArrayView answer, qint64 bodyCap, qint64 headerCap, qsizetype piece,
                   bool close)
{
    HttpResponseReader reader(bodyCap, headerCap);
    qsizetype used = 0;
    for (qsizetype at = 0; at < answer.size() && !reader.isFinished(); at += piece) {
        const QByteArrayView part = answer.sliced(at, std::min(piece, answer.size() - at));
        const qsizetype taken = reader.feed(part);
        FUZZ_CHECK(taken >= 0 && taken <= part.size());
        // A reader that did not finish takes everything it is given.
        FUZZ_CHECK(reader.isFinished() || taken == part.size());
        used += taken;
    }
    if (close)
        reader.closed();
    FUZZ_CHECK(reader.body().size() <= bodyCap);
    if (reader.bodyCapped())
        FUZZ_CHECK(reader.body().size() == bodyCap);
    if (reader.problem() == HttpResponseReader::Problem::HeadersTooLong)
        FUZZ_CHECK(used <= headerCap && reader.status() == 0);
    FUZZ_CHECK((reader.problem() != HttpResponseReader::Problem::None) ==
               (reader.state() == HttpResponseReader::State::Failed));
    if (close)
        FUZZ_CHECK(reader.isFinished());
    return {reader.state(), reader.problem(),          reader.status(),
            reader.body(),  reader.header("Location"), used};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t settings = data[0];
    const QByteArray answer = bytesOf(data + 1, size - 1);
    const qint64 bodyCap = 1 + (settings & 0x0f) * 37;
    const qint64 headerCap = 16 + ((settings >> 4) & 0x07) * 61;
    const bool close = (settings & 0x80) != 0;
    const qsizetype piece = 1 + (settings % 13);

    const Reading whole = readAnswer(answer, bodyCap, headerCap, answer.size() + 1, close);
    const Reading pieces = readAnswer(answer, bodyCap, headerCap, piece, close);
    FUZZ_CHECK(whole == pieces);

    FetchOutcome outcome;
    outcome.url = QUrl(QStringLiteral("http://site.test/dir/page.php"));
    outcome.status = whole.status;
    outcome.location = whole.location;
    outcome.body = whole.body;
    outcome.headersTooLong = whole.problem == HttpResponseReader::Problem::HeadersTooLong;
    if (whole.problem == HttpResponseReader::Problem::Malformed)
        outcome.error = QNetworkReply::ProtocolFailure;
    const QString entry = QStringLiteral("site.test/dir/page.php");
    const SiteCheckResult result = classifyFetch(entry, outcome);
    FUZZ_CHECK(result.entry == entry);
    switch (result.state) {
    case SiteState::Alive:
        FUZZ_CHECK(whole.status >= 200 && whole.status <= 299);
        FUZZ_CHECK(linksToScriptPages(whole.body, outcome.url));
        FUZZ_CHECK(result.detail.isEmpty());
        break;
    case SiteState::NotDirectory:
        FUZZ_CHECK(!linksToScriptPages(whole.body, outcome.url));
        FUZZ_CHECK(result.detail.isEmpty());
        break;
    case SiteState::Moved:
        FUZZ_CHECK(!redirectTarget(outcome).isEmpty());
        FUZZ_CHECK(!result.detail.isEmpty());
        FUZZ_CHECK(!result.detail.contains(QLatin1Char(' ')));
        break;
    case SiteState::Dead:
        FUZZ_CHECK(!result.detail.isEmpty());
        break;
    }
    // The link scan over the raw answer as well: any bytes at all.
    linksToScriptPages(answer, outcome.url);
    return 0;
}
