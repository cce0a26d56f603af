/*
 * Names the rights of the accounting areas and lets a caller walk from an area to the ones below
 * it. Each concrete class pairs a right name with the name of its parent right, and IsAllowed
 * sends that pair through Ask to the shared security object. The answer covers that one pair:
 * neither the parent area's right nor a child's is consulted. Children are owned by the base class
 * list, and the typed pointers in the derived classes only refer to them.
 */
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TAEApplicationSecurity;

// An area of the program whose right is named once here, so that windows ask the
// area instead of repeating its name. Each area owns the areas below it.
class TASLogicElementSecurity {
public:
    explicit TASLogicElementSecurity(TAEApplicationSecurity& security) : FSecurity(security) {}
    virtual ~TASLogicElementSecurity();
    // A copied area would carry typed pointers to the original's children, so areas cannot be
    // copied.
    TASLogicElementSecurity(const TASLogicElementSecurity&) = delete;
    TASLogicElementSecurity& operator=(const TASLogicElementSecurity&) = delete;

    virtual bool IsAllowed() = 0;

    TAEApplicationSecurity& Security() const { return FSecurity; }
    int ChildCount() const { return int(FChildren.size()); }
    // The index is not checked: it must lie from 0 to ChildCount() - 1, and an area without
    // children has no valid index.
    TASLogicElementSecurity* Child(int index) const { return FChildren[size_t(index)].get(); }

protected:
    // Asks the security object for the area's right.
    bool Ask(const QString& name, const QString& parentName);
    // Takes ownership and returns a plain pointer of the concrete type, so a derived class can
    // keep a typed member while the list keeps the base type. The pointer stays valid when the
    // list grows, because only the owning pointers move.
    template <class T>
    T* Own(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        FChildren.push_back(std::move(child));
        return raw;
    }

private:
    // Must outlive the area; TAEApplicationSecurity owns the accounting area and passes itself.
    TAEApplicationSecurity& FSecurity;
    // Constructed before any derived member, so derived initialisers can already call Own.
    std::vector<std::unique_ptr<TASLogicElementSecurity>> FChildren;
};

// The area kinds: each asks its right (name / parent name) and owns the areas below it.

class TASChangeAccountPostDifferenceTo : public TASLogicElementSecurity {
public:
    explicit TASChangeAccountPostDifferenceTo(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("Change account post difference to"); }
    // Compared with PARENT_NAME of the rights rows without regard to case; a different spelling
    // finds no row, and then only the administrator is allowed.
    static QString RightParentName() { return QStringLiteral("Bank reconciliation"); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
};

class TASViewDepositDetails : public TASLogicElementSecurity {
public:
    explicit TASViewDepositDetails(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("View deposit details"); }
    static QString RightParentName() { return QStringLiteral("Bank reconciliation"); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
};

class TASViewCheckDetails : public TASLogicElementSecurity {
public:
    explicit TASViewCheckDetails(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("View check details"); }
    static QString RightParentName() { return QStringLiteral("Bank reconciliation"); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
};

class TASReconcileNow : public TASLogicElementSecurity {
public:
    explicit TASReconcileNow(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("Reconcile now"); }
    static QString RightParentName() { return QStringLiteral("Bank reconciliation"); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
};

class TASBankReconciliation : public TASLogicElementSecurity {
public:
    explicit TASBankReconciliation(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("Bank reconciliation"); }
    static QString RightParentName() { return QStringLiteral("Bank and Checks"); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
    TASChangeAccountPostDifferenceTo* ChangeAccountPostDifferenceTo() const { return FChangeAccountPostDifferenceTo; }
    TASViewDepositDetails* ViewDepositDetails() const { return FViewDepositDetails; }
    TASViewCheckDetails* ViewCheckDetails() const { return FViewCheckDetails; }
    TASReconcileNow* ReconcileNow() const { return FReconcileNow; }

private:
    // Not owned: these point at children in the base class list and are valid as long as it is.
    // Their order sets the Child indexes, from 0 for this one to 3 for FReconcileNow.
    TASChangeAccountPostDifferenceTo* FChangeAccountPostDifferenceTo;
    TASViewDepositDetails* FViewDepositDetails;
    TASViewCheckDetails* FViewCheckDetails;
    TASReconcileNow* FReconcileNow;
};

class TASBankAndChecks : public TASLogicElementSecurity {
public:
    explicit TASBankAndChecks(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("Bank and Checks"); }
    static QString RightParentName() { return QStringLiteral("Accounting"); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
    TASBankReconciliation* BankReconciliation() const { return FBankReconciliation; }

private:
    TASBankReconciliation* FBankReconciliation;
};

class TASSecurityManagement : public TASLogicElementSecurity {
public:
    explicit TASSecurityManagement(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("Security management"); }
    // The tree puts this area under TASAccounting, but its right names no parent, so a row with
    // this right name counts under any parent.
    static QString RightParentName() { return QString(); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
};

class TASAccounting : public TASLogicElementSecurity {
public:
    explicit TASAccounting(TAEApplicationSecurity& security);
    static QString RightName() { return QStringLiteral("Accounting"); }
    static QString RightParentName() { return QString(); }
    bool IsAllowed() override { return Ask(RightName(), RightParentName()); }
    TASBankAndChecks* BankAndChecks() const { return FBankAndChecks; }
    TASSecurityManagement* SecurityManagement() const { return FSecurityManagement; }

private:
    TASBankAndChecks* FBankAndChecks;
    TASSecurityManagement* FSecurityManagement;
};
