#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sp {

// Template tools for designers and support. args are the words after `template`:
//   show NAME   prints the template's node tree, parts expanded, as JSON: for every node its path
//               below the root (the root's is ""), name, active flag, transform when not the
//               default, components with their fields, and children.
// NAME is a path below the resources folder without ".json" ("ui/Parts/UpgradeButton") or a
// window template's file name ("Win_MainWindow", looked up in ui/). Returns 0 on success, 2 on a
// usage error, 1 for an unknown or invalid template; every failure writes one line to err.
int RunTemplateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sp
