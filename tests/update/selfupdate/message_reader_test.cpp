#include "update/selfupdate/message_reader.h"

#include "support/matchers.h"

namespace velqor::selfupdate {
namespace {

using namespace support;

// Gives a text in pieces of a fixed size.
struct Drip final : io::Reader {
  Drip(std::string text, size_t piece) : Left(std::move(text)), Piece(piece) {}

  Result<size_t> Read(std::span<char> buffer) override {
    const size_t count = Left.copy(buffer.data(), std::min(Piece, buffer.size()));
    Left.erase(0, count);
    return count;
  }

  std::string Left;
  size_t Piece;
};

TEST(MessageReader, SplitsValuesHoweverTheyArrive) {
  for (const size_t piece : {1, 3, 1000}) {
    Drip stream(" {\"a\": [\"}\\\"\\\\\"],\n\"b\": \"x\"}\"ready\"\r\n\t null \"cut", piece);
    MessageReader reader(stream);
    EXPECT_EQ(Must(reader.Next())["b"].Text(), "x");
    EXPECT_EQ(Must(reader.Next()).Text(), "ready");
    EXPECT_TRUE(Must(reader.Next()).IsNull());
    EXPECT_THAT(reader.Next(), FailsAs(io::ErrUnexpectedEnd));
  }
}

TEST(MessageReader, ReadsNoFurtherThanItMust) {
  Drip stream(R"("ready"more)", 1);
  EXPECT_THAT(MessageReader(stream).Next(), Succeeds());
  EXPECT_EQ(stream.Left, "more");
}

TEST(MessageReader, TheLimitIsForTheWholeExchange) {
  for (const size_t total : {16384, 16385}) {
    Drip stream(R"("a")" + std::string(total - 6, ' ') + R"("b")", 5000);
    MessageReader reader(stream);
    EXPECT_THAT(reader.Next(), Succeeds());
    EXPECT_EQ(reader.Next().has_value(), total == 16384);
  }
}

}  // namespace
}  // namespace velqor::selfupdate
