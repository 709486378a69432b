#pragma once
class Connection;

// A sample company written in both languages: branches, a chart over all six levels,
// banks and cash types tied to detail accounts, and standard descriptions.
void addDemoCompany(Connection& connection);
