/*
 * Checks that HelpCallFor turns each raw help command number into the help window call it expects.
 */
#include <gtest/gtest.h>

#include "shell/HelpCommands.h"

TEST(HelpCommands, EachWinHelpCommandMapsOntoTheHelpWindow)
{
    const std::pair<int, THelpCall> cases[] = {
        {1, THelpCall::Context},  {8, THelpCall::Context},      {2, THelpCall::CloseAll},
        {4, THelpCall::HelpOnHelp}, {13, THelpCall::None},      {3, THelpCall::DisplayTopic},
        {11, THelpCall::DisplayTopic}, {0, THelpCall::DisplayTopic}, {257, THelpCall::DisplayTopic},
    };
    // 1 and 8 give Context, 2 CloseAll, 4 HelpOnHelp and 13 None; 0, 3, 11 and 257 all fall
    // through to DisplayTopic.
    for (const auto& [command, call] : cases)
        EXPECT_EQ(HelpCallFor(command), call) << "command " << command;
}
