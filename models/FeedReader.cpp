#include "models/FeedReader.h"

#include <pugixml.hpp>

#include <cstring>

namespace quillcast::FeedReader {

namespace {

// The node after `node` in document order, staying within `root`; null at
// the end. The tree is walked without recursion: a hostile feed may nest
// elements deeper than the stack would allow.
pugi::xml_node nextInDocumentOrder(pugi::xml_node node, const pugi::xml_node& root)
{
    if (node.first_child())
        return node.first_child();
    while (node != root && !node.next_sibling())
        node = node.parent();
    return node == root ? pugi::xml_node() : node.next_sibling();
}

// The whole text content of a node, as the XML document gives it.
void appendText(const pugi::xml_node& root, std::string& out)
{
    for (pugi::xml_node node = root.first_child(); node; node = nextInDocumentOrder(node, root)) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            out += node.value();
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

std::optional<QStringList> siteEntries(QByteArray xml)
{
    if (xml.isEmpty())
        return std::nullopt;
    pugi::xml_document doc;
    // The default flags keep DOCTYPE declarations out and expand only the
    // five predefined entities and character references. The parser works
    // in the bytes themselves (data() copies them only if they are shared),
    // so a feed of megabytes is not copied once more. In place, pugixml
    // takes a NUL byte for the end of the document and may accept what is
    // not well-formed, so bytes with a NUL in them (UTF-16, UTF-32 or a
    // broken feed) are parsed from the copy pugixml makes, as they always
    // were.
    const bool hasNul = std::memchr(xml.constData(), 0, size_t(xml.size())) != nullptr;
    const pugi::xml_parse_result parsed =
        hasNul ? doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default,
                                 pugi::encoding_auto)
               : doc.load_buffer_inplace(xml.data(), size_t(xml.size()), pugi::parse_default,
                                         pugi::encoding_auto);
    if (!parsed || !doc.document_element() || !nestsWithinLimit(doc))
        return std::nullopt;
    QStringList entries;
    // What the XPath //channel/item/* selects, in document order: every
    // element whose parent is an element named "item" and whose grandparent
    // is one named "channel". One walk of the tree, without building the
    // XPath's node sets.
    const auto isElement = [](const pugi::xml_node& node, const char* name) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
    };
    const pugi::xml_node root = doc;
    for (pugi::xml_node node = root.first_child(); node; node = nextInDocumentOrder(node, root)) {
        if (node.type() == pugi::node_element && isElement(node.parent(), "item") &&
            isElement(node.parent().parent(), "channel")) {
            std::string text;
            appendText(node, text);
            // Only a text with a colon can hold "http:" once decoded, and
            // most texts of a feed (titles, descriptions) have none: they
            // are not decoded at all.
            if (text.find(':') != std::string::npos) {
                const QString entry = QString::fromStdString(text);
                if (entry.contains(QLatin1String("http:"), Qt::CaseInsensitive))
                    entries.append(entry);
            }
        }
    }
    return entries;
}

} // namespace quillcast::FeedReader
