#include "models/ArticleFiles.h"

#include "platform/TextFile.h"

namespace quillcast::ArticleFiles {

QString fileName(ArticlePart part)
{
    switch (part) {
    case ArticlePart::Title:
        return QStringLiteral("title.dll");
    case ArticlePart::Summary:
        return QStringLiteral("summary.dll");
    case ArticlePart::Body:
        return QStringLiteral("body.dll");
    case ArticlePart::Resource:
        return QStringLiteral("resource.dll");
    case ArticlePart::Keywords:
        return QStringLiteral("keywords.dll");
    }
    return {};
}

bool isMultiLine(ArticlePart part)
{
    return part == ArticlePart::Summary || part == ArticlePart::Body ||
           part == ArticlePart::Resource;
}

std::optional<QString> read(const QString& path, ArticlePart part)
{
    const std::optional<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return std::nullopt;
    return lines->join(isMultiLine(part) ? QStringLiteral("\r\n") : QString());
}

bool write(const QString& path, const QString& text, QString* error)
{
    return TextFile::writeValues(path, {text}, error);
}

} // namespace quillcast::ArticleFiles
