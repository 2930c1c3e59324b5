// The program's menu: its items and whether each can be chosen now (greyed
// while a system screen runs, while the confirmation is up, while the
// backlog is open) and checked. The menu bar draws from it.
#pragma once

#include <array>
#include <cstdint>

#include "common/menu_ids.h"

namespace shiori {

struct MenuItem {
  uint32_t id = 0;
  bool enabled = true;
  bool checked = false;
};

class MenuModel {
 public:
  MenuModel()
      : items_{{{kMenuBackToTitle},
                {kMenuExit},
                {kMenuAbout},
                {kMenuHomePage},
                {kMenuContentVariant}}} {}

  void Enable(uint32_t id, bool enabled) {
    if (MenuItem* item = Find(id)) item->enabled = enabled;
  }
  void Check(uint32_t id, bool checked) {
    if (MenuItem* item = Find(id)) item->checked = checked;
  }
  bool Enabled(uint32_t id) const {
    const MenuItem* item = Find(id);
    return item != nullptr && item->enabled;
  }
  bool Checked(uint32_t id) const {
    const MenuItem* item = Find(id);
    return item != nullptr && item->checked;
  }

 private:
  MenuItem* Find(uint32_t id) {
    for (MenuItem& item : items_)
      if (item.id == id) return &item;
    return nullptr;
  }
  const MenuItem* Find(uint32_t id) const {
    for (const MenuItem& item : items_)
      if (item.id == id) return &item;
    return nullptr;
  }
  std::array<MenuItem, 5> items_;
};

}  // namespace shiori
