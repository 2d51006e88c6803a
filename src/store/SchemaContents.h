#pragma once

#include "store/Database.h"

#include <QHash>
#include <functional>

namespace vorn {

// What a step of a scope's layout brings into an existing database besides the layout, by the
// step's version: rows of the shipped dictionaries, which the administrator tool carries.
// Each is written in the transaction of its step, so it is taken once, with the step; a new
// database takes no contents (it is filled whole from what is shipped).
using StepContents = QHash<int, std::function<void(Database&)>>;

// UpgradeScopeSchema (Schema.h) with the steps' contents.
void UpgradeScopeSchema(Database& db, const StepContents& contents);

} // namespace vorn
