#pragma once

namespace vorn {

class UserMessages;

// The right every printout of the "Zestawienia" menu needs.
constexpr int kReportsRight = 31;

// The firm rights of the user a service works for. Every service that needs a right asks
// here itself, so no front end can skip the check. Rights outside 1..255 are always held; a
// missing right, with tell, is told as "Brak uprawnień".
class UserRights
{
public:
    virtual ~UserRights() = default;
    virtual bool HasFirmRight(int n, UserMessages* tell = nullptr) const = 0;
};

// Every right: for tools working without a logged-in user, and for tests.
class AllRights : public UserRights
{
public:
    bool HasFirmRight(int, UserMessages* = nullptr) const override { return true; }
};

} // namespace vorn
