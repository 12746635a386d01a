#include "main/copy/FieldTable.h"
#include "main/window/Form1.h"
#include "platform/SaveFailures.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QComboBox>
#include <QLineEdit>

namespace nuvela {

bool Form1::SaveProfile()
{
    const int n = Combo1->currentIndex();
    Store& store = services_.store;
    const QString section = keys::profileSection(n);
    for (QStringView key : saveOrder())
        store.write(section, key.toString(), (this->*fieldByKey(key).box)->text());
    if (store.flush())
        return true;
    platform::reportProfileNotSaved(services_.prompts, this);
    return false;
}

} // namespace nuvela
