/*
 * Implements the tree links of a row. Each row owns its children in order through unique_ptr and
 * keeps a raw pointer to its parent. AppendChild's returned pointer stays valid as the vector
 * grows, because only the smart pointers move, not the rows.
 */
#include "widgets/PropertyGridRow.h"

#include <algorithm>

TPropertyGridRow::TPropertyGridRow(TPropertyGridRow* parent, QString name, QString caption, TPropertyEditorKind kind,
                                   TGridValue value, TPropertyEditorOptions options)
    : FParent(parent), FName(std::move(name)), FCaption(std::move(caption)), FKind(kind), FValue(std::move(value)),
      FOptions(std::move(options))
{
}

TPropertyGridRow* TPropertyGridRow::Child(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return FChildren[static_cast<std::size_t>(index)].get();
}

int TPropertyGridRow::IndexInParent() const
{
    // A row without a parent, such as the model's root, reports 0.
    if (!FParent)
        return 0;
    const auto& siblings = FParent->FChildren;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& row) { return row.get() == this; });
    return static_cast<int>(it - siblings.begin());
}

TPropertyGridRow* TPropertyGridRow::AppendChild(std::unique_ptr<TPropertyGridRow> child)
{
    FChildren.push_back(std::move(child));
    return FChildren.back().get();
}
