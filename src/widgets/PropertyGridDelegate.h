/*
 * Declares the item delegate that gives the property grid its editors. It overrides the Qt
 * delegate's editor lifecycle (create, load, commit, place, destroy) and its sizing and styling
 * hooks, using the grid and model it was built with.
 */
#pragma once

#include <QStyledItemDelegate>

class TPropertyGrid;
class TPropertyGridModel;

// Opens the grid's in-place editors and hands their commits to the grid, which owns the rules.
class TPropertyGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TPropertyGridDelegate(TPropertyGrid* grid, const TPropertyGridModel* model);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Neither pointer is owned here; the model is held const, so the delegate only reads it.
    TPropertyGrid* FGrid;
    const TPropertyGridModel* FModel;
};
