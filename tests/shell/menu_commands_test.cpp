// The menu items' work as data: one owner per item, the work done only while it is there.
#include "shell/menu_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velmora {
namespace {

// Both ways of binding are tried as the second one, because either must refuse an item that has an
// owner. A missing throw is recorded without ending the loop.
TEST(MenuCommands, AnItemBoundTwiceIsCaughtAtItsSecondBinding) {
  MenuCommands commands;
  commands.Bind(MenuId::FileExit, [] {});
  const auto always = [] { return true; };
  for (bool withCondition : {false, true}) {
    try {
      if (withCondition)
        commands.BindWhen(MenuId::FileExit, always, [] {});
      else
        commands.Bind(MenuId::FileExit, [] {});
      ADD_FAILURE() << "a second binding was taken";
    } catch (const std::logic_error& e) {
      // The message gives the item's own name, FileExit1, not the enumerator FileExit.
      EXPECT_EQ(std::string(e.what()), "The menu item FileExit1 is bound twice.");
    }
  }
  EXPECT_NO_THROW(commands.Bind(MenuId::WindowTile, [] {})) << "another item has an owner of its own";
}

// The condition is asked at each Run, not at binding: `available` is captured by reference, and
// turning it true changes the next answer. Run returns false both for a failed condition and for
// an unbound item; IsBound tells an unbound one.
TEST(MenuCommands, AnItemDoesItsWorkOnlyWhileItsConditionHolds) {
  MenuCommands commands;
  bool available = false;
  int done = 0, always = 0;
  commands.BindWhen(
      MenuId::SettingsRetrieve, [&] { return available; }, [&] { ++done; });
  commands.Bind(MenuId::WindowCascade, [&] { ++always; });
  EXPECT_FALSE(commands.Run(MenuId::SettingsRetrieve)) << "left to the fall-backs";
  EXPECT_EQ(done, 0);
  available = true;
  EXPECT_TRUE(commands.Run(MenuId::SettingsRetrieve));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(commands.Run(MenuId::WindowCascade));
  EXPECT_EQ(always, 1);
  EXPECT_FALSE(commands.IsBound(MenuId::WindowTile));
  EXPECT_FALSE(commands.Run(MenuId::WindowTile)) << "an item nobody owns";
}

}  // namespace
}  // namespace velmora
