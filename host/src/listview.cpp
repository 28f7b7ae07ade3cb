/*
 * Wraps one list view of a dialog, named by its dialog and id, and looks the view's data up again
 * through the dialog on every call, so each method fails softly (false, or zero) once the view is
 * gone. Rows are kept by id, and the selection only ever holds ids of present rows: SetSelection
 * drops unknown ids and RemoveItem drops the removed id. SetLayout rebuilds the columns from a
 * container's entries, and DataChanged only counts its calls.
 */
#include "host/listview.h"

#include <new>

#include "host/faults.h"

namespace host {

// Answers null when the selection allocation fault is armed, and also when the nothrow new fails,
// so callers must check the result.
std::unique_ptr<BaseSelect> BaseSelect::Alloc() {
  if (faults::ShouldFail(faults::Fault::kSelectionAlloc)) return nullptr;
  return std::unique_ptr<BaseSelect>(new (std::nothrow) BaseSelect());
}

ListViewData* SimpleListView::Data() const {
  return dialog_ != nullptr ? dialog_->FindListView(id_) : nullptr;
}

// The fields are set first because Data() reads them; on failure both are reset, so the object
// stays unattached.
bool SimpleListView::AttachListView(GeDialog* dialog, Int32 id) {
  dialog_ = dialog;
  id_ = id;
  if (Data() != nullptr) return true;
  dialog_ = nullptr;
  id_ = 0;
  return false;
}

bool SimpleListView::SetLayout(Int32 columns, const HostContainer& layout) {
  ListViewData* data = Data();
  if (data == nullptr || columns < 0) return false;
  data->columns.clear();
  // Entries are taken in the container's order and at most `columns` of them, e.g. columns 2 with
  // three entries keeps the first two; an entry that holds no Int32 becomes a text column.
  for (const auto& [columnId, type] : layout.Entries()) {
    if (static_cast<Int32>(data->columns.size()) == columns) break;
    const Int32* typeId = std::get_if<Int32>(&type);
    data->columns.emplace_back(columnId, typeId != nullptr ? *typeId : kListColumnText);
  }
  return true;
}

bool SimpleListView::SetItem(Int32 id, const HostContainer& row) {
  ListViewData* data = Data();
  if (data == nullptr) return false;
  // Replaces a row of the same id, or adds a new one.
  data->rows[id] = row;
  return true;
}

bool SimpleListView::RemoveItem(Int32 id) {
  ListViewData* data = Data();
  // An unknown id answers false and leaves the selection untouched; a removed row also leaves the
  // selection.
  if (data == nullptr || data->rows.erase(id) == 0) return false;
  data->selection.erase(id);
  return true;
}

Int32 SimpleListView::GetItemCount() const {
  const ListViewData* data = Data();
  return data != nullptr ? static_cast<Int32>(data->rows.size()) : 0;
}

bool SimpleListView::GetItem(Int32 id, HostContainer* row) const {
  const ListViewData* data = Data();
  if (data == nullptr) return false;
  const auto it = data->rows.find(id);
  if (it == data->rows.end()) return false;
  if (row != nullptr) *row = it->second;
  return true;
}

bool SimpleListView::SetSelection(const BaseSelect& selection) {
  ListViewData* data = Data();
  if (data == nullptr) return false;
  data->selection.clear();
  // Ids without a row are skipped, so the selection stays within the rows.
  for (Int32 id : selection.Elements()) {
    if (data->rows.count(id) != 0) data->selection.insert(id);
  }
  return true;
}

bool SimpleListView::GetSelection(BaseSelect& selection) const {
  const ListViewData* data = Data();
  if (data == nullptr) return false;
  // The target is emptied first, so afterwards it holds exactly the view's selection.
  selection.DeselectAll();
  for (Int32 id : data->selection) selection.Select(id);
  return true;
}

void SimpleListView::DataChanged() {
  // Only bumps a counter that can be read back; nothing is redrawn here.
  if (ListViewData* data = Data()) ++data->dataChangedCount;
}

}  // namespace host
