// Precedence climbing straight to postfix code. Priorities, tightest first:
// unary + - and not; * / div mod; and; + - or; = <> < >; <= >=. All binary
// operators are left-associative.

#include "platform/script/Code.h"
#include "platform/script/Lexer.h"
#include "platform/script/Program.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace lw::script {

namespace {

// Counts ParseUnary calls that are open at once, which bounds the native recursion. Every bracket,
// argument and unary sign opens one more, so 255 brackets around a number still parse and 256
// fail.
constexpr int MaxDepth = 256;
// Must equal the smallest non-zero result of Priority: a higher value would leave <= and >=
// untaken at the top level.
constexpr int LowestPriority = 2;

// A higher number binds tighter, and 0 means the token is no binary operator, which ends the loop
// in ParseBinary. Because <= ranks below =, "a <= b = c" is read as a <= (b = c).
int Priority(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Star: case TokenKind::Slash: case TokenKind::Div: case TokenKind::Mod: return 6;
    case TokenKind::And: return 5;
    case TokenKind::Plus: case TokenKind::Minus: case TokenKind::Or: return 4;
    case TokenKind::Equal: case TokenKind::NotEqual: case TokenKind::Less: case TokenKind::Greater: return 3;
    case TokenKind::LessEqual: case TokenKind::GreaterEqual: return 2;
    default: return 0;
    }
}

// Call it only for a kind whose Priority is not 0. GreaterEqual is the one such kind without a
// case, so the default stands for it; a new operator needs a line here as well as in Priority.
OpCode BinaryOp(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Star: return OpCode::Multiply;
    case TokenKind::Slash: return OpCode::Divide;
    case TokenKind::Div: return OpCode::IntDiv;
    case TokenKind::Mod: return OpCode::Mod;
    case TokenKind::And: return OpCode::And;
    case TokenKind::Plus: return OpCode::Add;
    case TokenKind::Minus: return OpCode::Subtract;
    case TokenKind::Or: return OpCode::Or;
    case TokenKind::Equal: return OpCode::Equal;
    case TokenKind::NotEqual: return OpCode::NotEqual;
    case TokenKind::Less: return OpCode::Less;
    case TokenKind::Greater: return OpCode::Greater;
    case TokenKind::LessEqual: return OpCode::LessEqual;
    default: return OpCode::GreaterEqual;
    }
}

// Tells "1 2", where an operator is missing, from a token that fits nowhere. Plus and minus are
// left out because after a complete operand they are always taken as binary operators.
bool StartsOperand(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Integer: case TokenKind::Decimal: case TokenKind::String:
    case TokenKind::Identifier: case TokenKind::LParen: case TokenKind::Not:
        return true;
    default:
        return false;
    }
}

// The first words by which a text would be a program, statements or declarations.
bool IsStatementWord(const QString& word)
{
    // Compares the whole word, so a name such as "variable" passes. Run asks only about the first
    // token; the same words further on are ordinary names.
    for (const char16_t* w : {u"program", u"begin", u"var", u"function", u"procedure", u"unit"})
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class Parser {
public:
    // FLexer must stay declared before FToken, since the first token is read from it during
    // initialisation. The lexer keeps a reference to the text, so the text has to outlive the
    // parser.
    explicit Parser(const QString& text) : FLexer(text), FToken(FLexer.Next()) { FCode->Text = text; }

    // Can be called once, as it gives the code away at the end. ParseExpression stops at the first
    // token it cannot use, and what that token is decides between success and the message: "1;"
    // passes, "1;;" and "1; 2" do not.
    std::shared_ptr<const Code> Run()
    {
        if (Peek().Kind == TokenKind::Identifier && IsStatementWord(Peek().Text))
            Fail(QStringLiteral("Statements are not supported"), Peek());
        ParseExpression();
        if (Peek().Kind == TokenKind::Semicolon) {
            Take();
            if (Peek().Kind != TokenKind::End)
                Fail(QStringLiteral("Only one expression is allowed"), Peek());
        } else if (Peek().Kind != TokenKind::End) {
            if (StartsOperand(Peek().Kind))
                Fail(QStringLiteral("Missing operator"), Peek());
            Unexpected();
        }
        return std::move(FCode);
    }

private:
    Lexer FLexer;
    Token FToken;   // the next token, not yet taken
    int FDepth = 0;
    // Stack depth the emitted code would have reached at this point of a run. A complete operand
    // raises it by exactly one.
    int FStack = 0;
    std::shared_ptr<Code> FCode = std::make_shared<Code>();

    const Token& Peek() const { return FToken; }
    // Reads one token ahead: the lexer runs before the old token is handed out, so a lexical fault
    // surfaces when the token before it is taken.
    Token Take() { return std::exchange(FToken, FLexer.Next()); }

    [[noreturn]] void Fail(const QString& what, const Token& at) const { throw ParseError(what, at.Position); }

    // Needs no breaks, because Fail never returns. An assignment such as "x := 1" ends up here
    // after x has been parsed, hence the message about statements.
    [[noreturn]] void Unexpected() const
    {
        const Token& t = Peek();
        switch (t.Kind) {
        case TokenKind::End: Fail(QStringLiteral("Unexpected end of expression"), t);
        case TokenKind::Assign: Fail(QStringLiteral("Statements are not supported"), t);
        case TokenKind::Semicolon: Fail(QStringLiteral("Only one expression is allowed"), t);
        default: Fail(QStringLiteral("Unexpected '%1'").arg(Spelling(t)), t);
        }
    }

    // End has no spelling; Unexpected answers it with a message of its own before asking here.
    static QString Spelling(const Token& t)
    {
        switch (t.Kind) {
        case TokenKind::Identifier: case TokenKind::Not: case TokenKind::Div: case TokenKind::Mod:
        case TokenKind::And: case TokenKind::Or:
            return t.Text;
        case TokenKind::Integer: return QString::number(t.Integer);
        case TokenKind::Decimal: return QString::number(t.Decimal);
        case TokenKind::String: return QStringLiteral("'%1'").arg(t.Text);
        case TokenKind::Plus: return QStringLiteral("+");
        case TokenKind::Minus: return QStringLiteral("-");
        case TokenKind::Star: return QStringLiteral("*");
        case TokenKind::Slash: return QStringLiteral("/");
        case TokenKind::Equal: return QStringLiteral("=");
        case TokenKind::NotEqual: return QStringLiteral("<>");
        case TokenKind::Less: return QStringLiteral("<");
        case TokenKind::Greater: return QStringLiteral(">");
        case TokenKind::LessEqual: return QStringLiteral("<=");
        case TokenKind::GreaterEqual: return QStringLiteral(">=");
        case TokenKind::LParen: return QStringLiteral("(");
        case TokenKind::RParen: return QStringLiteral(")");
        case TokenKind::Comma: return QStringLiteral(",");
        case TokenKind::Dot: return QStringLiteral(".");
        case TokenKind::Semicolon: return QStringLiteral(";");
        case TokenKind::Assign: return QStringLiteral(":=");
        case TokenKind::End: break;
        }
        return QString();
    }

    // stackEffect is the net change in values once the instruction has run. The highest sum
    // becomes MaxStack, which Evaluate reserves: "1 + 2 * 3" pushes three constants (3), then
    // multiplies (2) and adds (1), so MaxStack is 3. A wrong effect would spoil that figure for
    // all later instructions.
    void Emit(OpCode op, int position, int operand = 0, int count = 0, int stackEffect = 0)
    {
        FCode->Instructions.append(Instruction{op, operand, count, position});
        FStack += stackEffect;
        FCode->MaxStack = std::max(FCode->MaxStack, FStack);
    }

    void EmitConstant(const Variant& value, int position)
    {
        // Appended first, so that the operand is the index of the last entry. Equal constants are
        // not merged: "1 + 1" stores two.
        FCode->Constants.append(value);
        Emit(OpCode::Constant, position, int(FCode->Constants.size() - 1), 0, 1);
    }

    // Each spelling is stored once and shared by its uses. The search is case-sensitive, so
    // "Total" and "total" get separate entries and reach the resolver as written.
    int NameIndex(const QString& name)
    {
        const int i = int(FCode->Names.indexOf(name));
        if (i >= 0)
            return i;
        FCode->Names.append(name);
        return int(FCode->Names.size() - 1);
    }

    void ParseExpression() { ParseBinary(LowestPriority); }

    // Parses an operand, then every following operator of at least minPriority. In "1 + 2 * 3" the
    // plus (4) parses its right side with minimum 5, which lets the star (6) in, so Multiply is
    // emitted before Add.
    void ParseBinary(int minPriority)
    {
        ParseUnary();
        for (;;) {
            const int priority = Priority(Peek().Kind);
            if (priority == 0 || priority < minPriority)
                return;
            const Token op = Take();
            // The added 1 makes operators left-associative: in "8 - 3 - 2" the right side of the
            // first minus refuses the second, so 8 - 3 is emitted before 2 is read.
            ParseBinary(priority + 1);
            Emit(BinaryOp(op.Kind), op.Position, 0, 0, -1);
        }
    }

    // The operand is parsed before the operator is emitted, as postfix code requires. Signs and
    // not bind tighter than any binary operator but looser than a dot: "-a * b" is (-a) * b, while
    // "-a.b" negates the member.
    void ParseUnary()
    {
        if (++FDepth > MaxDepth)
            Fail(QStringLiteral("Expression nested too deeply"), Peek());
        const TokenKind kind = Peek().Kind;
        // Kept before Take replaces the token, so that a run-time error points at the operator and
        // not at its operand.
        const int position = Peek().Position;
        if (kind == TokenKind::Minus) {
            Take();
            ParseUnary();
            Emit(OpCode::Negate, position);
        } else if (kind == TokenKind::Plus) {
            Take();
            ParseUnary();
        } else if (kind == TokenKind::Not) {
            Take();
            ParseUnary();
            Emit(OpCode::Not, position);
        } else {
            ParsePostfix();
        }
        // Skipped when an exception leaves the method, which does no harm because the parser is
        // dropped with it.
        --FDepth;
    }

    // Each dot applies to the value built so far: "a.b(1).c" becomes Name a, Constant 1, Member b
    // with one argument, Member c with none.
    void ParsePostfix()
    {
        ParsePrimary();
        while (Peek().Kind == TokenKind::Dot) {
            Take();
            if (Peek().Kind != TokenKind::Identifier)
                Fail(QStringLiteral("Member name expected"), Peek());
            const Token name = Take();
            const int count = ParseArguments();
            // The object lies on the stack below its arguments. Object and arguments go and one
            // value comes, a net change of -count.
            Emit(OpCode::Member, name.Position, NameIndex(name.Text), count, -count);
        }
    }

    // "(a, b)" after a name; none is a call without arguments.
    int ParseArguments()
    {
        if (Peek().Kind != TokenKind::LParen)
            return 0;
        Take();
        int count = 0;
        if (Peek().Kind == TokenKind::RParen) {
            Take();
            return 0;
        }
        for (;;) {
            // An expression is required after every comma, so "f(1,)" fails at the bracket.
            ParseExpression();
            ++count;
            if (Peek().Kind == TokenKind::Comma) {
                Take();
                continue;
            }
            if (Peek().Kind != TokenKind::RParen)
                Fail(QStringLiteral("')' or ',' expected"), Peek());
            Take();
            return count;
        }
    }

    void ParsePrimary()
    {
        if (Peek().Kind == TokenKind::End)
            Fail(QStringLiteral("Expression expected"), Peek());
        if (!StartsOperand(Peek().Kind) || Peek().Kind == TokenKind::Not)
            Unexpected();
        const Token t = Take();
        switch (t.Kind) {
        case TokenKind::Integer:
            // A literal that fits becomes an int, a larger one stays 64-bit: 2147483647 is an int,
            // 2147483648 is not.
            if (t.Integer >= std::numeric_limits<int>::min() && t.Integer <= std::numeric_limits<int>::max())
                EmitConstant(Variant(int(t.Integer)), t.Position);
            else
                EmitConstant(Variant(t.Integer), t.Position);
            return;
        case TokenKind::Decimal:
            EmitConstant(Variant(t.Decimal), t.Position);
            return;
        case TokenKind::String:
            EmitConstant(Variant(t.Text), t.Position);
            return;
        case TokenKind::LParen:
            // Brackets emit nothing themselves; the order of the instructions carries the
            // grouping.
            ParseExpression();
            if (Peek().Kind != TokenKind::RParen)
                Fail(QStringLiteral("')' expected"), Peek());
            Take();
            return;
        case TokenKind::Identifier: {
            // The constant words count only without an opening bracket: "True" is a constant,
            // "True(1)" a call the resolver must answer. After a dot they are plain member names,
            // since ParsePostfix does not come through here.
            if (Peek().Kind != TokenKind::LParen) {
                if (t.Text.compare(u"True", Qt::CaseInsensitive) == 0)
                    return EmitConstant(Variant(true), t.Position);
                if (t.Text.compare(u"False", Qt::CaseInsensitive) == 0)
                    return EmitConstant(Variant(false), t.Position);
                if (t.Text.compare(u"Null", Qt::CaseInsensitive) == 0)
                    return EmitConstant(Variant::Null(), t.Position);
                if (t.Text.compare(u"nil", Qt::CaseInsensitive) == 0)
                    return EmitConstant(Variant::FromObject(nullptr), t.Position);
            }
            const int count = ParseArguments();
            // Takes the arguments and leaves one value: "f(1, 2)" goes from two values to one, an
            // effect of -1.
            Emit(OpCode::Name, t.Position, NameIndex(t.Text), count, 1 - count);
            return;
        }
        default:
            return;
        }
    }
};

}  // namespace

Program Parse(const QString& text)
{
    return Program(Parser(text).Run());
}

}  // namespace lw::script
