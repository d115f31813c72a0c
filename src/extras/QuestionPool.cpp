/*
 * Turns a JSON text into a list of quiz questions, all or nothing. Load reads the file and hands
 * its text to Parse, which checks the document's frame and then each entry through a PoolReader.
 * The reader's methods fill one question field by field and return false at the first fault, which
 * ends the loop. The caller gets either a full pool with an empty error, or an empty pool with one
 * message.
 */
#include "extras/QuestionPool.h"

#include <optional>
#include <set>

#include "platform/Files.h"
#include "platform/JsonDocument.h"

namespace paso::game {

namespace {

constexpr int kVersion = 1;

// Keeps the first fault, with the file's name in front.
class PoolReader {
public:
    explicit PoolReader(std::string file) : file_(std::move(file)) {}

    // Missing, not a string and empty all count as the same fault; out is only written on success.
    bool Text(const JsonValue& entry, const std::string& path, const char* key, std::string& out) {
        const std::optional<JsonValue> v = entry.Find(key);
        const std::optional<std::string> s = v ? v->AsString() : std::nullopt;
        if (!s || s->empty()) return Fail(path + "." + key + " must be a text that is not empty");
        out = *s;
        return true;
    }

    bool Type(const JsonValue& entry, const std::string& path, QuestionType& out) {
        const std::optional<JsonValue> v = entry.Find("questionType");
        const std::optional<std::int64_t> n = v ? v->AsInt64() : std::nullopt;
        // The number is checked against the known values before the cast, so no other value can
        // end up in the enum.
        if (!n || (*n != static_cast<int>(QuestionType::ABC) &&
                   *n != static_cast<int>(QuestionType::TrueOrFalse))) {
            return Fail(path + ".questionType must be 0 (several answers) or 1 (\"Sí\" or \"No\")");
        }
        out = static_cast<QuestionType>(*n);
        return true;
    }

    bool WrongAnswers(const JsonValue& entry, const std::string& path, std::vector<std::string>& out) {
        const std::optional<JsonValue> list = entry.Find("wrongAnswers");
        if (!list || !list->IsArray() || list->Size() == 0) {
            return Fail(path + ".wrongAnswers must be a list with at least one answer");
        }
        for (std::size_t i = 0; i < list->Size(); ++i) {
            const std::optional<std::string> s = list->At(i).AsString();
            if (!s || s->empty()) {
                return Fail(path + ".wrongAnswers[" + std::to_string(i) +
                            "] must be a text that is not empty");
            }
            // A fault further down leaves earlier answers in out; Parse drops the whole question
            // then, so they go no further.
            out.push_back(*s);
        }
        return true;
    }

    // Checks the answers against each other, so the type, the right answer and the wrong ones must
    // already be read.
    bool Answers(const QuestionConfig& q, const std::string& path) {
        if (q.questionType == QuestionType::TrueOrFalse) {
            const bool yes = q.correctAnswers == QuestionConfig::kYes;
            if (!yes && q.correctAnswers != QuestionConfig::kNo) {
                return Fail(path + ".correctAnswers of a \"Sí\"/\"No\" question must be \"Sí\" or \"No\"");
            }
            // With "Sí" as the right answer, the list must be exactly one "No", and the other way
            // round.
            if (q.wrongAnswers.size() != 1 ||
                q.wrongAnswers[0] != (yes ? QuestionConfig::kNo : QuestionConfig::kYes)) {
                return Fail(path +
                            ".wrongAnswers of a \"Sí\"/\"No\" question must be the other one of the two");
            }
            return true;
        }
        if (q.wrongAnswers.size() > static_cast<std::size_t>(QuestionPool::kMaxWrongAnswers)) {
            return Fail(path + ".wrongAnswers has " + std::to_string(q.wrongAnswers.size()) +
                        " answers; at most " + std::to_string(QuestionPool::kMaxWrongAnswers) +
                        " fit the buttons");
        }
        // Starting with the right answer catches a wrong one equal to it as well as two equal
        // wrong ones: right "4" with wrong "3" and "4" fails at the second. The comparison is
        // exact, so a difference in case or spaces makes another answer.
        std::set<std::string> seen{q.correctAnswers};
        for (const std::string& wrong : q.wrongAnswers) {
            if (seen.insert(wrong).second) continue;
            std::string why = path;
            why += " offers the answer \"" + wrong + "\" twice";
            return Fail(why);
        }
        return true;
    }

    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = "question pool " + file_ + ": " + why;
        return false;
    }

    const std::string& error() const { return error_; }

private:
    std::string file_;
    std::string error_;
};

}  // namespace

std::vector<QuestionConfig> QuestionPool::Load(const std::filesystem::path& assets, const std::string& file,
                                               std::string& error) {
    const std::optional<std::string> text = Files::ReadAll(assets / file);
    if (!text) {
        error = "question pool " + file + ": cannot be read";
        return {};
    }
    return Parse(*text, file, error);
}

std::vector<QuestionConfig> QuestionPool::Parse(const std::string& text, const std::string& file,
                                                std::string& error) {
    PoolReader r(file);
    std::string why;
    const std::optional<JsonDocument> doc = JsonDocument::Parse(text, why);
    std::vector<QuestionConfig> pool;
    // Declared outside the chain because one branch's condition fills it and the last branch reads
    // it.
    std::optional<JsonValue> list;
    // The order matters: each test relies on the ones before it, as the root can only be read once
    // the text has parsed.
    if (!doc) {
        r.Fail("is not valid JSON: " + why);
    } else if (!doc->Root().IsObject()) {
        r.Fail("holds no JSON object");
    } else if (doc->GetInt("version") != kVersion) {
        r.Fail("has no \"version\" " + std::to_string(kVersion));
    } else if (list = doc->Root().Find("questions");
               !list || !list->IsArray() || list->Size() < static_cast<std::size_t>(kMinimum)) {
        r.Fail("has no list \"questions\" with at least " + std::to_string(kMinimum) + " entries");
    } else {
        // Question texts must differ across the whole pool, so this set outlives the single entry.
        std::set<std::string> texts;
        for (std::size_t i = 0; i < list->Size(); ++i) {
            const std::string path = "questions[" + std::to_string(i) + "]";
            const JsonValue entry = list->At(i);
            QuestionConfig q;
            if (!entry.IsObject()) {
                r.Fail(path + " is not an object");
                break;
            }
            // The && chain stops at the first fault. Answers comes after the fields it compares,
            // and the feedback texts are read last.
            if (!(r.Type(entry, path, q.questionType) &&
                  r.Text(entry, path, "questionText", q.questionText) &&
                  r.Text(entry, path, "correctAnswers", q.correctAnswers) &&
                  r.WrongAnswers(entry, path, q.wrongAnswers) && r.Answers(q, path) &&
                  r.Text(entry, path, "correctFeedback", q.correctFeedback) &&
                  r.Text(entry, path, "wrongFeedback", q.wrongFeedback))) {
                break;
            }
            if (!texts.insert(q.questionText).second) {
                r.Fail(path + " asks \"" + q.questionText + "\" a second time");
                break;
            }
            // Only a question that passed every check gets here; q is made anew for each entry, so
            // moving from it is fine.
            pool.push_back(std::move(q));
        }
    }
    // Assigned on success too, which clears any message the caller's string still held.
    error = r.error();
    // Questions accepted before the fault are dropped, so a caller never plays with part of a
    // pool.
    if (!error.empty()) pool.clear();
    return pool;
}

}  // namespace paso::game
