#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The first place where two JSON values differ, as "path: expected X, got Y"
// (path like board.layout.cells[3][4][0]); nullopt when they are equal.
// Keys are walked in the order the dump wrote them, then keys only the actual
// value has.
std::optional<std::string> FirstJsonDifference(const nlohmann::ordered_json& expected,
                                               const nlohmann::ordered_json& actual, const std::string& path = "");

// The first differing character of two lines, with a little context around it.
std::string FirstTextDifference(const std::string& expected, const std::string& actual);
