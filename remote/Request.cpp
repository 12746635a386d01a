#include "Request.h"

#include <QList>

#include <array>

namespace nuvela::remote {

namespace {

struct ActionName {
    Action action;
    QByteArrayView name;
};

constexpr std::array<ActionName, 8> ActionNames{{
    {Action::Show, "show"},
    {Action::Tray, "tray"},
    {Action::Menu, "menu"},
    {Action::Copy, "copy"},
    {Action::Fill, "fill"},
    {Action::FillMenu, "fill-menu"},
    {Action::FillSetup, "fill-setup"},
    {Action::Quit, "quit"},
}};

struct ReplyName {
    Reply::Kind kind;
    QByteArrayView name;
};

constexpr std::array<ReplyName, 5> ReplyNames{{
    {Reply::Kind::Taken, "taken"},
    {Reply::Kind::Held, "held"},
    {Reply::Kind::Done, "done"},
    {Reply::Kind::Refused, "refused"},
    {Reply::Kind::Failed, "failed"},
}};

// Why a request failed, or a note on one done that the command says all the same (what a copy's
// conversion could not write).
bool carriesReason(Reply::Kind kind)
{
    return kind == Reply::Kind::Failed || kind == Reply::Kind::Done;
}

constexpr QByteArrayView PasteWord = "paste";
constexpr QByteArrayView PickerWord = "picker";
constexpr QByteArrayView AsWord = "as";
constexpr QByteArrayView ProfileWord = "profile";

// "paste KEYS" at words[at], the last two words: a fill always has its keys.
bool readFillKeys(const QList<QByteArray>& words, qsizetype at, Request& request)
{
    if (words.size() != at + 2 || words[at] != PasteWord || words[at + 1].isEmpty())
        return false;
    request.paste = true;
    request.pasteKeys = QString::fromUtf8(words[at + 1]);
    return true;
}

} // namespace

bool takesProfile(Action action)
{
    return action == Action::Copy || action == Action::Menu || action == Action::Fill || action == Action::FillMenu;
}

QByteArray encode(const Request& request)
{
    QByteArray line;
    // "profile N" goes before the action, whose words follow as without it.
    if (request.profile && takesProfile(request.action))
        line = ProfileWord.toByteArray() + ' ' + QByteArray::number(*request.profile) + ' ';
    for (const ActionName& entry : ActionNames) {
        if (entry.action == request.action)
            line += entry.name.toByteArray();
    }
    if (request.action == Action::Copy)
        line += ' ' + request.field.toUtf8();
    if (request.action == Action::Copy && request.conversion)
        line += ' ' + AsWord.toByteArray() + ' ' + japanese::nameOf(*request.conversion).toUtf8();
    // A sequence's name may have spaces: one word, percent-encoded.
    if (request.action == Action::Fill)
        line += ' ' + request.sequence.toUtf8().toPercentEncoding();
    const bool fill = request.action == Action::Fill || request.action == Action::FillMenu;
    if ((request.action == Action::Menu || fill) && request.paste)
        line += ' ' + PasteWord.toByteArray() + ' ' + request.pasteKeys.toUtf8();
    // A command line has spaces of its own: one word, percent-encoded.
    if ((request.action == Action::Menu || request.action == Action::FillMenu) && !request.picker.isEmpty())
        line += ' ' + PickerWord.toByteArray() + ' ' + request.picker.toUtf8().toPercentEncoding();
    return line + '\n';
}

std::optional<Request> decode(QByteArrayView line)
{
    if (!line.endsWith('\n') || line.size() > MaxLineLength)
        return std::nullopt;
    QList<QByteArray> words = line.chopped(1).toByteArray().split(' ');
    Request request;
    if (words.first() == ProfileWord) {
        bool isNumber = false;
        const int n = words.size() > 2 ? words[1].toInt(&isNumber) : -1;
        if (!isNumber || n < 0 || n > 4 || words[1] != QByteArray::number(n))
            return std::nullopt;
        request.profile = n;
        words.remove(0, 2);
    }
    bool known = false;
    for (const ActionName& entry : ActionNames) {
        if (entry.name == words.first()) {
            request.action = entry.action;
            known = true;
        }
    }
    if (!known || (request.profile && !takesProfile(request.action)))
        return std::nullopt;
    switch (request.action) {
    case Action::Copy:
        if ((words.size() != 2 && words.size() != 4) || words[1].isEmpty())
            return std::nullopt;
        request.field = QString::fromUtf8(words[1]);
        if (words.size() == 4) {
            request.conversion = japanese::conversionNamed(QString::fromUtf8(words[3]));
            if (words[2] != AsWord || !request.conversion)
                return std::nullopt;
        }
        return request;
    case Action::Menu:
        for (qsizetype i = 1; i < words.size(); i += 2) {
            if (i + 1 >= words.size() || words[i + 1].isEmpty())
                return std::nullopt;
            if (words[i] == PasteWord && !request.paste && request.picker.isEmpty()) {
                request.paste = true;
                request.pasteKeys = QString::fromUtf8(words[i + 1]);
            } else if (words[i] == PickerWord && request.picker.isEmpty()) {
                request.picker = QString::fromUtf8(QByteArray::fromPercentEncoding(words[i + 1]));
            } else {
                return std::nullopt;
            }
        }
        return request;
    case Action::Fill:
        if (words.size() < 2 || words[1].isEmpty() || !readFillKeys(words, 2, request))
            return std::nullopt;
        request.sequence = QString::fromUtf8(QByteArray::fromPercentEncoding(words[1]));
        return request;
    case Action::FillMenu:
        if (words.size() != 3 && words.size() != 5)
            return std::nullopt;
        if (words.size() == 5) {
            if (words[3] != PickerWord || words[4].isEmpty())
                return std::nullopt;
            request.picker = QString::fromUtf8(QByteArray::fromPercentEncoding(words[4]));
        }
        if (!readFillKeys(words.mid(0, 3), 1, request))
            return std::nullopt;
        return request;
    default:
        if (words.size() != 1)
            return std::nullopt;
        return request;
    }
}

QByteArray encode(const Reply& reply)
{
    for (const ReplyName& entry : ReplyNames) {
        if (entry.kind != reply.kind)
            continue;
        if (!carriesReason(reply.kind) || (reply.kind == Reply::Kind::Done && reply.reason.isEmpty()))
            return entry.name.toByteArray() + '\n';
        // One line, and no longer than the command reads, cut between characters.
        QString reason = reply.reason.simplified();
        QByteArray line = entry.name.toByteArray() + ' ' + reason.toUtf8();
        while (line.size() + 1 >= MaxLineLength) {
            reason.chop(reason.size() >= 2 && reason.back().isLowSurrogate() ? 2 : 1);
            line = entry.name.toByteArray() + ' ' + reason.toUtf8();
        }
        return line + '\n';
    }
    return {};
}

std::optional<Reply> decodeReply(QByteArrayView line)
{
    if (!line.endsWith('\n') || line.size() > MaxLineLength)
        return std::nullopt;
    const QByteArrayView text = line.chopped(1);
    for (const ReplyName& entry : ReplyNames) {
        if (text == entry.name && entry.kind != Reply::Kind::Failed)
            return Reply{entry.kind, {}};
        if (carriesReason(entry.kind) && text.startsWith(entry.name) && text.size() > entry.name.size() + 1 &&
            text[entry.name.size()] == ' ')
            return Reply{entry.kind, QString::fromUtf8(text.sliced(entry.name.size() + 1))};
    }
    return std::nullopt;
}

} // namespace nuvela::remote
