#include "Settings.h"

#include "Store.h"
#include "StoreKeys.h"

namespace nuvela {

namespace {

const QString Zero = QStringLiteral("0");
const QString One = QStringLiteral("1");

QString switchText(bool on)
{
    return on ? One : Zero;
}

} // namespace

Settings Settings::fresh(Store& store)
{
    store.refresh();
    return Settings(store);
}

int Settings::corner() const
{
    return store_.readWholeNumber(keys::Setting, keys::Ichi, 1);
}

void Settings::setCorner(int corner)
{
    store_.write(keys::Setting, keys::Ichi, QString::number(corner));
}

bool Settings::alwaysOnTop() const
{
    return store_.read(keys::Setting, keys::Always, keys::On) == keys::On;
}

void Settings::setAlwaysOnTop(bool on)
{
    store_.write(keys::Setting, keys::Always, on ? keys::On : keys::Off);
}

bool Settings::startsInTray() const
{
    return store_.readWholeNumber(keys::Setting, keys::Tsk, 0) != 0;
}

bool Settings::startsInTrayTicked() const
{
    return store_.read(keys::Setting, keys::Tsk, Zero) != Zero;
}

void Settings::setStartsInTray(bool on)
{
    store_.write(keys::Setting, keys::Tsk, switchText(on));
}

bool Settings::bigWindow() const
{
    return store_.read(keys::Setting, keys::Okisa, keys::Big) == keys::Big;
}

void Settings::setBigWindow(bool big)
{
    store_.write(keys::Setting, keys::Okisa, big ? keys::Big : keys::Small);
}

int Settings::nameAtOnce() const
{
    return store_.readWholeNumber(keys::Setting, keys::NOne, 0);
}

bool Settings::nameAtOnceTicked() const
{
    return store_.read(keys::Setting, keys::NOne, Zero) != Zero;
}

void Settings::setNameAtOnce(bool on)
{
    store_.write(keys::Setting, keys::NOne, switchText(on));
}

int Settings::addressAtOnce() const
{
    return store_.readWholeNumber(keys::Setting, keys::JOne, 0);
}

bool Settings::addressAtOnceTicked() const
{
    return store_.read(keys::Setting, keys::JOne, Zero) != Zero;
}

void Settings::setAddressAtOnce(bool on)
{
    store_.write(keys::Setting, keys::JOne, switchText(on));
}

bool Settings::asksSaveQuestion() const
{
    return store_.read(keys::Setting, keys::Message, One) == One;
}

void Settings::setAsksSaveQuestion(bool on)
{
    store_.write(keys::Setting, keys::Message, switchText(on));
}

QString Settings::freeFieldTitle() const
{
    return store_.read(keys::Setting, keys::Mes, QString());
}

QString Settings::freeFieldHint() const
{
    return store_.read(keys::Setting, keys::Mes, QStringLiteral("自由登録欄"));
}

void Settings::setFreeFieldTitle(const QString& title)
{
    store_.write(keys::Setting, keys::Mes, title);
}

QString Settings::globalKeysTold() const
{
    return store_.read(keys::Setting, keys::GlobalKeysTold, QString());
}

void Settings::setGlobalKeysTold(const QString& told)
{
    store_.write(keys::Setting, keys::GlobalKeysTold, told);
}

QString Settings::profileTitle(int k) const
{
    return store_.read(keys::Setting, keys::titleKey(k), keys::defaultTitle(k));
}

void Settings::setProfileTitle(int k, const QString& title)
{
    store_.write(keys::Setting, keys::titleKey(k), title);
}

QString Settings::password() const
{
    return store_.read(keys::Setting, keys::Password, QString());
}

void Settings::setPassword(const QString& value)
{
    store_.write(keys::Setting, keys::Password, value);
}

} // namespace nuvela
