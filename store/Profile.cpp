#include "Profile.h"

#include "Store.h"
#include "StoreKeys.h"

namespace nuvela {

namespace {

constexpr std::array<QStringView, ProfileFieldCount> StoreKeys{
    u"Namae", u"Namae2", u"Furigana", u"Furigana2", u"Nname",  u"JYubin",  u"JJusho1", u"JJusho2", u"JTel",  u"JKTel",
    u"JMail", u"JHP",    u"Jiyuu",    u"KName",     u"KYubin", u"KJusho1", u"KJusho2", u"KTel",    u"KMail",
};

} // namespace

const std::array<ProfileField, ProfileFieldCount>& profileFields()
{
    static const std::array<ProfileField, ProfileFieldCount> all = [] {
        std::array<ProfileField, ProfileFieldCount> fields{};
        for (int i = 0; i < ProfileFieldCount; ++i)
            fields[i] = static_cast<ProfileField>(i);
        return fields;
    }();
    return all;
}

QStringView storeKey(ProfileField field)
{
    return StoreKeys[indexOf(field)];
}

std::optional<ProfileField> fieldWithStoreKey(QStringView key)
{
    for (ProfileField field : profileFields()) {
        if (storeKey(field) == key)
            return field;
    }
    return std::nullopt;
}

bool isNumericField(ProfileField field)
{
    switch (field) {
    case ProfileField::JYubin:
    case ProfileField::JTel:
    case ProfileField::JKTel:
    case ProfileField::KYubin:
    case ProfileField::KTel:
        return true;
    default:
        return false;
    }
}

Profile readProfile(const Store& store, int n)
{
    const QString section = keys::profileSection(n);
    Profile profile;
    for (ProfileField field : profileFields())
        profile[field] = store.read(section, storeKey(field).toString(), QString());
    return profile;
}

void writeProfile(Store& store, int n, const Profile& profile)
{
    const QString section = keys::profileSection(n);
    for (ProfileField field : profileFields())
        store.write(section, storeKey(field).toString(), profile[field]);
}

void expectProfile(Store& store, int n, const Profile& profile)
{
    const QString section = keys::profileSection(n);
    for (ProfileField field : profileFields())
        store.expect(section, storeKey(field).toString(), profile[field]);
}

} // namespace nuvela
