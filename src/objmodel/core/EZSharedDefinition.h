#pragma once

#include <memory>

// The metadata of a field or link: normally the class's definition, shared by every
// row of the class (kept by the provider); a change makes the item its own copy first.
template <class TDefinition>
class TEZSharedDefinition {
public:
    TEZSharedDefinition() : FDef(&None()) {}

    const TDefinition& Get() const { return *FDef; }
    // The item's own copy, made on first use.
    TDefinition& Own()
    {
        if (!FOwn) {
            FOwn = std::make_unique<TDefinition>(*FDef);
            FDef = FOwn.get();
        }
        return *FOwn;
    }
    void Share(const TDefinition* definition)
    {
        FOwn.reset();
        FDef = definition;
    }
    // Shares what the other shares, copies what it owns.
    void CopyFrom(const TEZSharedDefinition& other)
    {
        if (other.FOwn) {
            FOwn = std::make_unique<TDefinition>(*other.FOwn);
            FDef = FOwn.get();
        } else {
            Share(other.FDef);
        }
    }

private:
    static const TDefinition& None()
    {
        static const TDefinition none;
        return none;
    }

    const TDefinition* FDef;
    std::unique_ptr<TDefinition> FOwn;
};
