// headless-host: the stand-in for the 3D application. It loads the plug-in's code, plays the
// user and shows what the plug-in did.
#include <iostream>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Headless host for the Lumivane plug-in", "headless-host"};
  app.require_subcommand(1, 1);
  const std::vector<headless::Command> commands = {
      headless::AddReadCommand(app),    headless::AddScanCommand(app),
      headless::AddApplyCommand(app),   headless::AddClearCommand(app),
      headless::AddSessionCommand(app),
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "headless-host: " << error.what() << "\n\n" << app.help();
    return headless::kExitUsage;
  }
  for (const headless::Command& command : commands) {
    if (command.app->parsed()) return command.run();
  }
  return headless::kExitUsage;
}
