#include "sitelist/FeedReader.h"

#include <pugixml.hpp>

namespace quillcast::FeedReader {

namespace {

// The whole text content of a node, as the XML document gives it.
void appendText(const pugi::xml_node& node, std::string& out)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            appendText(child, out);
    }
}

} // namespace

std::optional<QStringList> siteEntries(const QByteArray& xml)
{
    pugi::xml_document doc;
    // The default flags keep DOCTYPE declarations out and expand only the
    // five predefined entities and character references.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.constData(), size_t(xml.size()),
                                                          pugi::parse_default, pugi::encoding_auto);
    if (!parsed || !doc.document_element())
        return std::nullopt;
    QStringList entries;
    const pugi::xpath_node_set nodes = doc.select_nodes("//channel/item/*");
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
