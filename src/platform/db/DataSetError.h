#pragma once

#include "platform/core/Exception.h"

namespace lw::db {

// Errors of the client-side data sets: a missing field, a bad Filter or Sort
// text, an edit outside Insert/Edit, a missing required value.
class DataSetError : public lw::Exception {
public:
    using lw::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
};

}  // namespace lw::db
