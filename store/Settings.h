#pragma once

#include <QString>

namespace nuvela {

class Store;

// The options section, typed. Each option's key, default and reading rule are stated here once.
// Most options are read as the programs use them; the options dialog shows three of its switches by
// its own rule, comparing the stored text with "0", so a hand-edited "Tsk=00" ticks its box while
// the program still starts normally.
class Settings {
public:
    // For a handler that reads: looks at the file once, so every value is the one stored now.
    static Settings fresh(Store& store);
    // For a handler that only writes; the writes wait for the store's flush.
    explicit Settings(Store& store)
        : store_(store)
    {
    }

    // 1 top right, 2 top left, 3 bottom right, 4 bottom left; any other number places nothing.
    int corner() const;
    void setCorner(int corner);

    bool alwaysOnTop() const;
    void setAlwaysOnTop(bool on);

    bool startsInTray() const;
    bool startsInTrayTicked() const;
    void setStartsInTray(bool on);

    bool bigWindow() const;
    void setBigWindow(bool big);

    // 0 copies one field, 1 both at once; any other number (a hand edit) copies nothing.
    int nameAtOnce() const;
    bool nameAtOnceTicked() const;
    void setNameAtOnce(bool on);

    int addressAtOnce() const;
    bool addressAtOnceTicked() const;
    void setAddressAtOnce(bool on);

    bool asksSaveQuestion() const;
    void setAsksSaveQuestion(bool on);

    // The person's title for the free field: empty when none was ever set. The hint line shows
    // "自由登録欄" instead only while the key was never written.
    QString freeFieldTitle() const;
    QString freeFieldHint() const;
    void setFreeFieldTitle(const QString& title);

    // Profile k's title, k from 1 to 5.
    QString profileTitle(int k) const;
    void setProfileTitle(int k, const QString& title);

    // Empty when no start-up password is set.
    QString password() const;
    void setPassword(const QString& value);

    // What Nuvela last told the person about the desktop's global keys, so that the same is told once.
    QString globalKeysTold() const;
    void setGlobalKeysTold(const QString& told);

private:
    Store& store_;
};

} // namespace nuvela
