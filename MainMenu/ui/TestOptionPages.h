#pragma once
// The option pages of the test properties detail window built here: prerequisite
// (3), print template (5), retake options (6), launch survey (7), study guide /
// test key (9) and certificate (11).
namespace TestOptionPages {
// Puts the six pages into the detail window's table of pages.
void registerPages();
} // namespace TestOptionPages
