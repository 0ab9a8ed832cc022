#pragma once

#include "system/name_list.h"

#include <QComboBox>
#include <functional>
#include <string_view>

namespace morvane {

// An editable combo box of entries (favourites, mods) whose list may come
// after the window: before anything reads the list (it drops down, a key or
// the wheel steps through it) the box asks for it to be complete.
class EntryBox : public QComboBox {
    Q_OBJECT
  public:
    explicit EntryBox(QWidget* parent = nullptr);

    // Called before the list is read; may fill it.
    void whenListWanted(std::function<void()> wanted) { wanted_ = std::move(wanted); }
    void showPopup() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void wantList();
    std::function<void()> wanted_;
};

// Gives an editable combo box a model over names as read, which takes a
// hundred thousand favourites or mods without a string or row object each,
// and replaces all its entries at once.
void usePlainEntries(QComboBox* box);
// Replaces the entries; the box's text stays as it was, with its cursor.
void setEntries(QComboBox* box, NameList entries);
// One more entry at the end.
void appendEntry(QComboBox* box, std::string_view entry);

} // namespace morvane
