#pragma once

#include "Profile.h"

#include <array>

namespace nuvela {

// The stored profile that the shown one started from, so that another program's save of it since
// (the wizard's) is noticed: fields the person has not edited take the stored values; a field
// edited here that changed there too keeps the edit and is remembered, so that a save asks before
// it overwrites the other program's text.
class ProfileBaseline {
public:
    // Profile n is shown as stored: loaded, or just saved.
    void shown(int n, const Profile& stored);
    // The shown profile's number; -1 before any was shown.
    int number() const { return number_; }
    // The stored profile as last followed.
    const Profile& stored() const { return base_; }

    // What the boxes hold once the store holds stored for the shown profile; boxes is what they
    // hold now.
    Profile follow(const Profile& stored, const Profile& boxes);
    // An edit here meets another program's change of the same field.
    bool overwritesOtherChanges() const;
    // The person agreed to write the edits over those changes: only later ones are asked about.
    void overwriteAgreed() { conflicting_.fill(false); }

private:
    int number_ = -1;
    Profile base_;
    std::array<bool, ProfileFieldCount> conflicting_{};
};

} // namespace nuvela
