#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace nuvela {

class Store;

// The 19 fields of a profile, in the order of the main window's design. Their store keys are the
// file format both programs share.
enum class ProfileField {
    Namae,
    Namae2,
    Furigana,
    Furigana2,
    Nname,
    JYubin,
    JJusho1,
    JJusho2,
    JTel,
    JKTel,
    JMail,
    JHP,
    Jiyuu,
    KName,
    KYubin,
    KJusho1,
    KJusho2,
    KTel,
    KMail,
};

inline constexpr int ProfileFieldCount = 19;
// Profiles 0 … 4 live in the sections "Data0" … "Data4".
inline constexpr int ProfileCount = 5;

constexpr int indexOf(ProfileField field)
{
    return static_cast<int>(field);
}

// Every field in design order.
const std::array<ProfileField, ProfileFieldCount>& profileFields();

QStringView storeKey(ProfileField field);
std::optional<ProfileField> fieldWithStoreKey(QStringView key);

// The postal-code and telephone fields, which take only digits and "-" from the keyboard.
bool isNumericField(ProfileField field);

// One profile's texts; a field never written reads as the empty text.
class Profile {
public:
    const QString& operator[](ProfileField field) const { return values_[indexOf(field)]; }
    QString& operator[](ProfileField field) { return values_[indexOf(field)]; }
    bool operator==(const Profile&) const = default;

private:
    std::array<QString, ProfileFieldCount> values_;
};

// Profile n as the store holds it now; the caller has refreshed the store for its handler.
Profile readProfile(const Store& store, int n);
// All 19 keys of profile n, pending until the store is flushed.
void writeProfile(Store& store, int n, const Profile& profile);
// The next flush writes only while the store still holds profile n as given.
void expectProfile(Store& store, int n, const Profile& profile);

} // namespace nuvela
