#pragma once

#include "ObjectModelFixture.h"
#include "schema/tables/ClassMetadata.h"

#include <QStringList>

class TEzAggregableObject;
class TEzAggregableObjectCollection;

// The object-model database with a few classes of the services' tests: nodes
// in a tree (master link "Parent", detail link "Children") that belong to
// groups (master link "Group"), groups with members and a kind.
//
//   A (code 12, group G1)        B (code 3, group G2)
//     A1 (21, G1)                  B1 (31, G3)
//       A11 (211, G2)
//     A2 (22, no group)
class ServicesTest : public ObjectModelTest {
protected:
    void SetUp() override;

    // Every object of the class, loaded.
    std::unique_ptr<TEzAggregableObjectCollection> LoadAll(const QString& className);
    // The texts of one property of the collection's items as it shows them.
    static QStringList Texts(TEzAggregableObjectCollection& collection, const QString& property = QStringLiteral("Name"));
    // How many times the trace shows every row of the class being read.
    int ClassReads(const QString& className) const;
    int64_t NodeId(const QString& name);
};
