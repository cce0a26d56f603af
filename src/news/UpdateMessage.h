#pragma once

#include "news/BaseNodeClass.h"
#include "news/VersionInfo.h"

// An "update" element: an update package ("id") of a version ("version").
class TUpdateMessage : public TBaseNodeClass {
public:
    TUpdateMessage() { SetTypeID(2); }
    int UpdateID() const { return FUpdateID; }
    const TVersionInfo& Version() const { return FVersion; }

protected:
    void LoadFromNode(const pugi::xml_node& node) override;

private:
    int FUpdateID = 0;
    TVersionInfo FVersion;
};
