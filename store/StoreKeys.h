#pragma once

#include <QString>

// Sections and keys of the store file, which both programs share: a change here is a change of the
// file format. Only the store itself (Profile, Settings) and the tests spell them.
namespace nuvela::keys {

inline const QString Setting = QStringLiteral("Setting");

// "Data0" … "Data4": the section of profile n.
inline QString profileSection(int n)
{
    return QStringLiteral("Data") + QString::number(n);
}

inline const QString Password = QStringLiteral("Password");
inline const QString Always = QStringLiteral("Always");
inline const QString Tsk = QStringLiteral("Tsk");
inline const QString Okisa = QStringLiteral("Okisa");
inline const QString Ichi = QStringLiteral("Ichi");
inline const QString JOne = QStringLiteral("JOne");
inline const QString NOne = QStringLiteral("NOne");
inline const QString Message = QStringLiteral("Message");
inline const QString Mes = QStringLiteral("Mes");
inline const QString GlobalKeysTold = QStringLiteral("GlobalKeysTold");

// "CTitle1" … "CTitle5" with the defaults "ユーザー1" … "ユーザー5".
inline QString titleKey(int k)
{
    return QStringLiteral("CTitle") + QString::number(k);
}
inline QString defaultTitle(int k)
{
    return QStringLiteral("ユーザー") + QString::number(k);
}

// "Fill0" … "Fill29": the form-fill sequences, a name and a line of steps each. The name is a value:
// QSettings would percent-encode it as a section or a key.
inline QString fillSection(int n)
{
    return QStringLiteral("Fill") + QString::number(n);
}
inline const QString FillName = QStringLiteral("Name");
inline const QString FillSteps = QStringLiteral("Steps");

inline const QString On = QStringLiteral("On");
inline const QString Off = QStringLiteral("Off");
inline const QString Big = QStringLiteral("Big");
inline const QString Small = QStringLiteral("Small");

} // namespace nuvela::keys
