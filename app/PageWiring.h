#pragma once

#include "automation/PageContext.h"

namespace quillcast {

class App;
class ArticleModel;
class RegistrationModel;

// What the page steps of the main window's browser draw on: the article
// and the registration details as the author has them now, saved or not,
// the list's sites, and the journal.
PageContext pageContextFor(App& app);
ArticleTexts articleTextsOf(const ArticleModel& article);
AccountDetails accountDetailsOf(RegistrationModel& model);

} // namespace quillcast
