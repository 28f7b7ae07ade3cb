// The list view SimpleListView and the selection sets it takes. A SimpleListView is a handle
// on a list-view gadget of a dialog: its rows, columns and selection live in the dialog's
// gadget, where a test reads them. A handle must not outlive the dialog it is attached to.
#pragma once

#include <memory>
#include <set>

#include "host/dialog.h"

namespace host {

/// Column types.
constexpr Int32 kListColumnText = ('t' << 16) | ('x' << 8) | 't';  // 'txt'

/// A set of selected element numbers.
class BaseSelect {
 public:
  /// A new empty set, or null when the host cannot make one (fault kSelectionAlloc).
  static std::unique_ptr<BaseSelect> Alloc();

  void DeselectAll() { selected_.clear(); }
  void Select(Int32 element) { selected_.insert(element); }
  bool IsSelected(Int32 element) const { return selected_.count(element) != 0; }
  Int32 GetCount() const { return static_cast<Int32>(selected_.size()); }
  const std::set<Int32>& Elements() const { return selected_; }

 private:
  BaseSelect() = default;
  std::set<Int32> selected_;
};

class SimpleListView {
 public:
  SimpleListView() = default;
  SimpleListView(const SimpleListView&) = delete;
  SimpleListView& operator=(const SimpleListView&) = delete;

  /// Binds the handle to list-view gadget `id` of `dialog`; false when it is no list view.
  bool AttachListView(GeDialog* dialog, Int32 id);
  bool IsAttached() const { return Data() != nullptr; }

  /// Sets `columns` columns; `layout` holds each column's type under its id (key order).
  bool SetLayout(Int32 columns, const HostContainer& layout);
  /// Sets the data of row `id`, adding the row when it is not there.
  bool SetItem(Int32 id, const HostContainer& data);
  /// Removes row `id`; false when there is none.
  bool RemoveItem(Int32 id);
  Int32 GetItemCount() const;
  /// The data of row `id`; false when there is none.
  bool GetItem(Int32 id, HostContainer* data) const;
  /// Selects exactly the rows whose ids are in `selection`.
  bool SetSelection(const BaseSelect& selection);
  bool GetSelection(BaseSelect& selection) const;
  /// Tells the list that its data changed, so that it redraws.
  void DataChanged();

 private:
  ListViewData* Data() const;

  GeDialog* dialog_ = nullptr;
  Int32 id_ = 0;
};

}  // namespace host
