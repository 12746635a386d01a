#pragma once

#include "Conversion.h"
#include "FieldKind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace nuvela::remote {

// What a command asks of the running copy.
enum class Action { Show, Tray, Menu, Copy, Fill, FillMenu, FillSetup, Quit };

struct Request {
    Action action = Action::Show;
    // The store key of a field, or "home" or "work" for a whole profile block (Copy only).
    QString field;
    // Copy the text converted so (Copy only).
    std::optional<japanese::Conversion> conversion;
    // Paste the chosen item into the window in front, with these keys (Menu only; a fill always
    // pastes, with the keys given here).
    bool paste = false;
    QString pasteKeys;
    // Choose the item through this picker program, given as a command line, in place of the menu (Menu and FillMenu).
    QString picker;
    // The fill sequence to type into the window in front, by the name a command line gives (Fill only).
    QString sequence = {};
    // The profile, 0 to 4, whose stored texts the copy, the menu or the fill takes; none, or the
    // one the window shows: the window's texts, unsaved edits included (Copy, Menu, Fill, FillMenu).
    std::optional<int> profile = {};

    bool operator==(const Request&) const = default;
};

// The actions that may take a stored profile in place of the window's texts.
bool takesProfile(Action action);

// What a copy request may name: a field by its store key, or these two for the profile blocks;
// with the kind of text it holds, which decides the conversions it offers.
inline const QString HomeBlock = QStringLiteral("home");
inline const QString WorkBlock = QStringLiteral("work");
struct CopyTarget {
    QString name;
    japanese::FieldKind kind;
};

// One request as one line on the running copy's socket, and back.
QByteArray encode(const Request& request);
std::optional<Request> decode(QByteArrayView line);

// The running copy's answers, a line each. The first comes at once: the request is taken, or held
// while the start-up password is asked. The last says how it ended: done, refused with the password,
// or failed, with why. Done may carry a note for the command to say all the same.
struct Reply {
    enum Kind { Taken, Held, Done, Refused, Failed };
    Kind kind = Done;
    QString reason;

    bool operator==(const Reply&) const = default;
};
QByteArray encode(const Reply& reply);
std::optional<Reply> decodeReply(QByteArrayView line);

// A request line longer than this is no request of ours; nothing reads past it.
inline constexpr qsizetype MaxLineLength = 1024;

} // namespace nuvela::remote
