#include "sitelist/FeedReader.h"

#include <pugixml.hpp>

namespace quillcast::FeedReader {

namespace {

// The whole text content of a node, as the XML document gives it. The tree
// is walked without recursion: a hostile feed may nest elements deeper than
// the stack would allow.
void appendText(const pugi::xml_node& root, std::string& out)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            out += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node == root)
            break;
        node = node.next_sibling();
    }
}

// Whether no node lies deeper than kMaxDepth below the document element.
bool nestsWithinLimit(pugi::xml_document& doc)
{
    struct DepthCheck : pugi::xml_tree_walker
    {
        bool for_each(pugi::xml_node&) override { return depth() <= kMaxDepth; }
    } check;
    return doc.traverse(check);
}

} // namespace

std::optional<QStringList> siteEntries(const QByteArray& xml)
{
    pugi::xml_document doc;
    // The default flags keep DOCTYPE declarations out and expand only the
    // five predefined entities and character references.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.constData(), size_t(xml.size()),
                                                          pugi::parse_default, pugi::encoding_auto);
    if (!parsed || !doc.document_element() || !nestsWithinLimit(doc))
        return std::nullopt;
    QStringList entries;
    pugi::xpath_node_set nodes = doc.select_nodes("//channel/item/*");
    // The node set comes in the order the steps found the nodes, which
    // differs from document order when channels are nested.
    nodes.sort();
    for (const pugi::xpath_node& node : nodes) {
        std::string text;
        appendText(node.node(), text);
        const QString entry = QString::fromStdString(text);
        if (entry.contains(QLatin1String("http:"), Qt::CaseInsensitive))
            entries.append(entry);
    }
    return entries;
}

} // namespace quillcast::FeedReader
