#pragma once

#include <QString>

namespace quillcast {

// One option of a site's category drop-down, in the order the page lists
// them: the value the form sends (the site's category id) and the text the
// option shows.
struct CategoryOption
{
    QString value;
    QString text;
};

} // namespace quillcast
