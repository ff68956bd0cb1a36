#pragma once

#include <QString>
#include <array>
#include <optional>

namespace quillcast {

// The five parts of the article, each kept in a file of its own.
enum class ArticlePart
{
    Title,
    Summary,
    Body,
    Resource,
    Keywords
};

inline constexpr std::array<ArticlePart, 5> kArticleParts = {
    ArticlePart::Title, ArticlePart::Summary, ArticlePart::Body, ArticlePart::Resource,
    ArticlePart::Keywords};

namespace ArticleFiles {

QString fileName(ArticlePart part);
// Single-line parts rejoin their file's lines with nothing between them,
// multi-line parts with CR LF.
bool isMultiLine(ArticlePart part);

// The part's text as read from its file; nothing when it cannot be read.
std::optional<QString> read(const QString& path, ArticlePart part);
// Writes the text followed by one CR LF, replacing the file atomically.
bool write(const QString& path, const QString& text, QString* error = nullptr);

} // namespace ArticleFiles
} // namespace quillcast
