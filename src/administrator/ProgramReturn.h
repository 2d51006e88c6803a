#pragma once

#include <QString>

namespace vorn {

class ProcessStarter;
class UserMessages;

namespace admin {

// "Czy uruchomić ponownie program Środki Trwałe?"
QString ProgramReturnQuestion();

// The way back to the program that handed over to the desktop Administrator (its file, as the
// hand-over gave it; empty when the Administrator was started otherwise): asked as the
// Administrator ends, the program is started again, detached, on "Tak". A program that cannot
// be started is told. True when it was started.
bool OfferProgramReturn(const QString& program, UserMessages& messages, ProcessStarter& starter);

} // namespace admin
} // namespace vorn
