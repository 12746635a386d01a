#include "AddressFromPostalCode.h"

#include "PostalDirectory.h"

#include <QLineEdit>

namespace nuvela {

AddressFromPostalCode::AddressFromPostalCode(QLineEdit* postalCode, QLineEdit* addressFirstHalf,
                                             postal::PostalDirectory* directory)
    : QObject(postalCode)
    , addressFirstHalf_(addressFirstHalf)
    , directory_(directory)
{
    // textEdited comes from the person's typing and pasting, never from setText(), which shows a profile.
    connect(postalCode, &QLineEdit::textEdited, this, &AddressFromPostalCode::postalCodeEdited);
}

void AddressFromPostalCode::forgetFill()
{
    filled_.clear();
}

void AddressFromPostalCode::postalCodeEdited(const QString& postalCode)
{
    const std::optional<QString> address = directory_->addressFor(postalCode);
    if (!address)
        return;
    const QString current = addressFirstHalf_->text();
    if (!current.isEmpty() && current != filled_)
        return;
    filled_ = *address;
    if (current == *address)
        return;
    // insert() keeps the box's undo history, which setText() would clear. Moving the cursor closes
    // the undo step, so what the person types next is a step of its own.
    addressFirstHalf_->selectAll();
    addressFirstHalf_->insert(*address);
    addressFirstHalf_->home(false);
    addressFirstHalf_->end(false);
}

} // namespace nuvela
