#pragma once

#include <QList>
#include <QString>

namespace vorn::admin {

// A right of the rights strings, by number, with the name the Administrator shows for it.
struct RightName
{
    int number = 0;
    QString name;
};

// The firm rights the program asks for, in number order.
const QList<RightName>& FirmRightNames();

// The module right that lets a user start the program at all ("Uruchamianie programu").
RightName RunModuleRightName();

} // namespace vorn::admin
