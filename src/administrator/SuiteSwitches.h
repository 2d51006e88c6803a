#pragma once

#include <QStringList>

namespace vorn::admin {

// What the suite's programs start the Administrator for, by their switches.
enum class AdminCommand
{
    None,    // the main window alone
    Firms,   // "/F /ST", "/FIRM"
    Users,   // "/U /ST", "/UZK"
    Archive, // "/A /ST", "/ARCH"
    Export,  // "/EST"
    Repair,  // "/R /ST"
    Upgrade  // "/UPGR_AD"
};

// The command of the switches; "/ST" names the calling module and changes nothing. A
// ValidationError naming a switch the Administrator does not know.
AdminCommand CommandOfSwitches(const QStringList& switches);

} // namespace vorn::admin
