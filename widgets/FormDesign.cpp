/*
 * Chains keyboard focus through a form's controls by rising tab index; equal indexes keep their
 * order of creation.
 */
#include "FormDesign.h"

#include <algorithm>

namespace nuvela {

void FormBuilder::applyTabOrder()
{
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1].second, tabOrder_[i].second);
}

} // namespace nuvela
