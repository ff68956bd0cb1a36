// The site-list feed: every entry read is the whole text of a child element
// of an item of a channel and contains "http:", and every such child whose
// text contains "http:" gives an entry, in document order.

#include "FuzzSupport.h"
#include "models/FeedReader.h"

#include <pugixml.hpp>

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

bool isElementNamed(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The entries by a second route: a walk of the whole tree in document order
// and XPath's string value of each matching child.
QStringList expectedEntries(const pugi::xml_document& doc)
{
    struct Collector : pugi::xml_tree_walker
    {
        QStringList entries;
        pugi::xpath_query stringValue{"string(.)"};
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_element && isElementNamed(node.parent(), "item") &&
                isElementNamed(node.parent().parent(), "channel")) {
                const QString text =
                    QString::fromStdString(stringValue.evaluate_string(pugi::xpath_node(node)));
                if (text.contains(QLatin1String("http:"), Qt::CaseInsensitive))
                    entries.append(text);
            }
            return true;
        }
    } collector;
    const_cast<pugi::xml_document&>(doc).traverse(collector);
    return collector.entries;
}

// How deep the deepest node lies below the document element (counted up to
// one beyond the limit), by following parents from every node.
int depthOf(const pugi::xml_document& doc)
{
    int deepest = 0;
    for (const pugi::xpath_node& found : doc.select_nodes("//node()")) {
        int depth = -1;
        for (pugi::xml_node node = found.node(); node != doc && depth <= FeedReader::kMaxDepth;
             node = node.parent())
            ++depth;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml = bytesOf(data, size);
    const std::optional<QStringList> entries = FeedReader::siteEntries(xml);

    pugi::xml_document doc;
    const bool wellFormed = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto) &&
                            doc.document_element();
    FUZZ_CHECK(entries.has_value() == (wellFormed && depthOf(doc) <= FeedReader::kMaxDepth));
    if (!entries)
        return 0;
    for (const QString& entry : *entries)
        FUZZ_CHECK(entry.contains(QLatin1String("http:"), Qt::CaseInsensitive));
    FUZZ_CHECK(*entries == expectedEntries(doc));
    return 0;
}
