/*
 * Tests how formatted numbers travel from write_real through a stream's buffer to its hand-over
 * function. Tests build an output_stream over a recording_sink, write numbers, end lines or flush,
 * then compare the recorded chunks and the stream's position. The last argument of
 * output_stream_on separates a character device, which gets its bytes at the line end, from a
 * file, which waits for a flush or a full buffer. A failed hand-over lands in the global
 * pending_io_error and silences later writes, so the fixture clears it before and after each test.
 */
#include "text_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace solver {
namespace {

// Records every hand-over; fails from the `fail_from`-th on (0-based) with `error`.
struct recording_sink {
    std::vector<std::string> writes;
    int fail_from = -1;
    int error = 28;
    int calls = 0;

    // The comparison uses the count before its increment, so fail_from = 0 fails the first call.
    // With fail_from = -1 the && stops early and calls stays 0: the count means something only in
    // a sink set to fail.
    static int hand_over(void* context, const uint8_t* bytes, size_t size) {
        auto& s = *static_cast<recording_sink*>(context);
        if (s.fail_from >= 0 && s.calls++ >= s.fail_from) return -s.error;  // the negated errno
        s.writes.emplace_back(reinterpret_cast<const char*>(bytes), size);
        return 0;
    }
};

class TextOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ext_init();
        pending_io_error = 0;
    }
    void TearDown() override { pending_io_error = 0; }
};

TEST_F(TextOutputTest, ALineReachesACharacterDeviceAtItsEndInOneWrite) {
    recording_sink sink;
    output_stream out = output_stream_on(&recording_sink::hand_over, &sink, true);
    write_real(out, ext_from_int32(80), 3, 0);
    EXPECT_TRUE(sink.writes.empty());
    write_line_end(out);
    ASSERT_EQ(sink.writes.size(), 1u);
    EXPECT_EQ(sink.writes[0], " 80\r\n");
    EXPECT_EQ(out.position, 0);
}

TEST_F(TextOutputTest, AFileGetsTheLineOnlyWhenFlushed) {
    recording_sink sink;
    output_stream out = output_stream_on(&recording_sink::hand_over, &sink, false);
    write_real(out, ext_from_int32(-5), 3, 0);
    write_line_end(out);
    EXPECT_TRUE(sink.writes.empty());
    EXPECT_EQ(flush_output(out), 0);
    ASSERT_EQ(sink.writes.size(), 1u);
    EXPECT_EQ(sink.writes[0], " -5\r\n");
}

TEST_F(TextOutputTest, AFailedLineEndIsRecordedAndItsBytesDropped) {
    recording_sink sink;
    sink.fail_from = 0;
    output_stream out = output_stream_on(&recording_sink::hand_over, &sink, true);
    write_real(out, ext_from_int32(7), 3, 0);
    write_line_end(out);
    EXPECT_EQ(pending_io_error, 28);
    EXPECT_EQ(out.position, 0);
    write_real(out, ext_from_int32(7), 3, 0);  // appends nothing now
    EXPECT_EQ(out.position, 0);
}

TEST_F(TextOutputTest, AFullBufferIsHandedOverAndAFailureThereStopsLaterAppends) {
    recording_sink sink;
    output_stream out = output_stream_on(&recording_sink::hand_over, &sink, false);
    for (int k = 0; k < 50; ++k) write_real(out, ext_from_int32(k), 3, 0);  // 150 bytes
    ASSERT_EQ(sink.writes.size(), 1u);
    EXPECT_EQ(sink.writes[0].size(), size_t(TEXT_BUFFER_SIZE));
    EXPECT_EQ(out.position, 150 - TEXT_BUFFER_SIZE);

    recording_sink failing;
    failing.fail_from = 0;
    output_stream broken = output_stream_on(&recording_sink::hand_over, &failing, false);
    for (int k = 0; k < 50; ++k) write_real(broken, ext_from_int32(k), 3, 0);
    EXPECT_EQ(pending_io_error, 28);
    EXPECT_EQ(failing.calls, 1) << "nothing is handed over after the failure";
    EXPECT_EQ(broken.position, 0);
}

TEST_F(TextOutputTest, TheFieldIsNeverCut) {
    recording_sink sink;
    output_stream out = output_stream_on(&recording_sink::hand_over, &sink, false);
    // -1000 needs five characters and spills over its width of 3; widths 1 and -2 both give a bare
    // 4; width 6 puts five blanks before it.
    write_real(out, ext_from_int32(-1000), 3, 0);
    write_real(out, ext_from_int32(4), 1, 0);
    write_real(out, ext_from_int32(4), -2, 0);
    write_real(out, ext_from_int32(4), 6, 0);
    flush_output(out);
    EXPECT_EQ(sink.writes.at(0), "-100044     4");
}

}  // namespace
}  // namespace solver
