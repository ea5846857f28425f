/*
 * Gives the table tests a row type whose LoadByLine turns text cells into typed fields, along with
 * the enumeration and the name list it needs.
 */
#pragma once

#include "tables/RefTable.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small row class with one column of every getter kind, for the loader and getter tests.
namespace fixture {

enum class Fruit { Apple = 0, Pear = 1 };

}  // namespace fixture

// A specialisation must be declared in a namespace that encloses the template, and before
// GetEnum<Fruit> needs it, so the fixture namespace is closed here and opened again below.
template <>
struct sp::EnumNames<fixture::Fruit> {
    static constexpr std::array<std::pair<std::string_view, fixture::Fruit>, 2> members{
        {{"Apple", fixture::Fruit::Apple}, {"Pear", fixture::Fruit::Pear}}};
};

namespace fixture {

class RefFruit : public sp::RefTable<RefFruit, int> {
public:
    int Id = 0;
    Fruit Kind = Fruit::Apple;
    float Weight = 0;
    bool Ripe = false;
    std::string Name;
    std::vector<int> Sizes;

    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const sp::ColumnMap& columns, int lineNumber) override {
        // The getters below take only a column name, so the base must receive this row's columns
        // first.
        RefBase::LoadByLine(columns, lineNumber);
        Id = GetInt("Id");
        Kind = GetEnum<Fruit>("Kind");
        Weight = GetFloat("Weight");
        Ripe = GetBool("Ripe");
        Name = GetString("Name");
        Sizes = GetList<int>("Sizes");
    }
};

}  // namespace fixture

