/*
 * Gives each analytics event token a named string constant that lives for the whole run, so
 * callers name an event by its key and never write the token text themselves. Each member is built
 * once at program start from the constant of the same name in analytics_tokens. The natural
 * consumer is AnalyticsManager::AnalyticsEventRegister, which takes a string_view, so passing a
 * member there makes no temporary string. Nothing here sends, checks or counts events.
 */
#pragma once
// The analytics event tokens, KEY_001 to KEY_113 (there is no KEY_056). The tokens are build
// configuration: config/analytics-tokens.json, checked and turned into analytics_tokens at build time.
#include <string>

#include "services/AnalyticsTokens.h"

namespace ew {

// Only static members, so there is no reason to create an object of this class. A new event needs
// two things: a constant in analytics_tokens, which comes from the build configuration, and a line
// here with the same key. A line whose constant is absent from analytics_tokens does not compile,
// so a key dropped from the configuration is noticed at build time and not when the event is sent.
class AnalyticsConst {
public:
    // static inline lets the definitions stand in a header that many source files include: the
    // program still holds one string per key. The strings are constructed during start-up, in the
    // order they are declared here. A global object in a source file that includes this header
    // above it is initialised after them; code that runs before main without that order must not
    // read them. The key on the left and the one on the right must be the same in each line: a
    // mismatched pair would still compile and would quietly report one event under the token of
    // another.
    static inline const std::string KEY_001{analytics_tokens::KEY_001};
    static inline const std::string KEY_002{analytics_tokens::KEY_002};
    static inline const std::string KEY_003{analytics_tokens::KEY_003};
    static inline const std::string KEY_004{analytics_tokens::KEY_004};
    static inline const std::string KEY_005{analytics_tokens::KEY_005};
    static inline const std::string KEY_006{analytics_tokens::KEY_006};
    static inline const std::string KEY_007{analytics_tokens::KEY_007};
    static inline const std::string KEY_008{analytics_tokens::KEY_008};
    static inline const std::string KEY_009{analytics_tokens::KEY_009};
    static inline const std::string KEY_010{analytics_tokens::KEY_010};
    static inline const std::string KEY_011{analytics_tokens::KEY_011};
    static inline const std::string KEY_012{analytics_tokens::KEY_012};
    static inline const std::string KEY_013{analytics_tokens::KEY_013};
    static inline const std::string KEY_014{analytics_tokens::KEY_014};
    static inline const std::string KEY_015{analytics_tokens::KEY_015};
    static inline const std::string KEY_016{analytics_tokens::KEY_016};
    static inline const std::string KEY_017{analytics_tokens::KEY_017};
    static inline const std::string KEY_018{analytics_tokens::KEY_018};
    static inline const std::string KEY_019{analytics_tokens::KEY_019};
    static inline const std::string KEY_020{analytics_tokens::KEY_020};
    static inline const std::string KEY_021{analytics_tokens::KEY_021};
    static inline const std::string KEY_022{analytics_tokens::KEY_022};
    static inline const std::string KEY_023{analytics_tokens::KEY_023};
    static inline const std::string KEY_024{analytics_tokens::KEY_024};
    static inline const std::string KEY_025{analytics_tokens::KEY_025};
    static inline const std::string KEY_026{analytics_tokens::KEY_026};
    static inline const std::string KEY_027{analytics_tokens::KEY_027};
    static inline const std::string KEY_028{analytics_tokens::KEY_028};
    static inline const std::string KEY_029{analytics_tokens::KEY_029};
    static inline const std::string KEY_030{analytics_tokens::KEY_030};
    static inline const std::string KEY_031{analytics_tokens::KEY_031};
    static inline const std::string KEY_032{analytics_tokens::KEY_032};
    static inline const std::string KEY_033{analytics_tokens::KEY_033};
    static inline const std::string KEY_034{analytics_tokens::KEY_034};
    static inline const std::string KEY_035{analytics_tokens::KEY_035};
    static inline const std::string KEY_036{analytics_tokens::KEY_036};
    static inline const std::string KEY_037{analytics_tokens::KEY_037};
    static inline const std::string KEY_038{analytics_tokens::KEY_038};
    static inline const std::string KEY_039{analytics_tokens::KEY_039};
    static inline const std::string KEY_040{analytics_tokens::KEY_040};
    static inline const std::string KEY_041{analytics_tokens::KEY_041};
    static inline const std::string KEY_042{analytics_tokens::KEY_042};
    static inline const std::string KEY_043{analytics_tokens::KEY_043};
    static inline const std::string KEY_044{analytics_tokens::KEY_044};
    static inline const std::string KEY_045{analytics_tokens::KEY_045};
    static inline const std::string KEY_046{analytics_tokens::KEY_046};
    static inline const std::string KEY_047{analytics_tokens::KEY_047};
    static inline const std::string KEY_048{analytics_tokens::KEY_048};
    static inline const std::string KEY_049{analytics_tokens::KEY_049};
    static inline const std::string KEY_050{analytics_tokens::KEY_050};
    static inline const std::string KEY_051{analytics_tokens::KEY_051};
    static inline const std::string KEY_052{analytics_tokens::KEY_052};
    static inline const std::string KEY_053{analytics_tokens::KEY_053};
    static inline const std::string KEY_054{analytics_tokens::KEY_054};
    static inline const std::string KEY_055{analytics_tokens::KEY_055};
    // The numbering steps from KEY_055 to KEY_057, so code that loops over or computes key numbers
    // cannot assume an unbroken run, and the highest number is one more than the count of keys:
    // 113 against 112.
    static inline const std::string KEY_057{analytics_tokens::KEY_057};
    static inline const std::string KEY_058{analytics_tokens::KEY_058};
    static inline const std::string KEY_059{analytics_tokens::KEY_059};
    static inline const std::string KEY_060{analytics_tokens::KEY_060};
    static inline const std::string KEY_061{analytics_tokens::KEY_061};
    static inline const std::string KEY_062{analytics_tokens::KEY_062};
    static inline const std::string KEY_063{analytics_tokens::KEY_063};
    static inline const std::string KEY_064{analytics_tokens::KEY_064};
    static inline const std::string KEY_065{analytics_tokens::KEY_065};
    static inline const std::string KEY_066{analytics_tokens::KEY_066};
    static inline const std::string KEY_067{analytics_tokens::KEY_067};
    static inline const std::string KEY_068{analytics_tokens::KEY_068};
    static inline const std::string KEY_069{analytics_tokens::KEY_069};
    static inline const std::string KEY_070{analytics_tokens::KEY_070};
    static inline const std::string KEY_071{analytics_tokens::KEY_071};
    static inline const std::string KEY_072{analytics_tokens::KEY_072};
    static inline const std::string KEY_073{analytics_tokens::KEY_073};
    static inline const std::string KEY_074{analytics_tokens::KEY_074};
    static inline const std::string KEY_075{analytics_tokens::KEY_075};
    static inline const std::string KEY_076{analytics_tokens::KEY_076};
    static inline const std::string KEY_077{analytics_tokens::KEY_077};
    static inline const std::string KEY_078{analytics_tokens::KEY_078};
    static inline const std::string KEY_079{analytics_tokens::KEY_079};
    static inline const std::string KEY_080{analytics_tokens::KEY_080};
    static inline const std::string KEY_081{analytics_tokens::KEY_081};
    static inline const std::string KEY_082{analytics_tokens::KEY_082};
    static inline const std::string KEY_083{analytics_tokens::KEY_083};
    static inline const std::string KEY_084{analytics_tokens::KEY_084};
    static inline const std::string KEY_085{analytics_tokens::KEY_085};
    static inline const std::string KEY_086{analytics_tokens::KEY_086};
    static inline const std::string KEY_087{analytics_tokens::KEY_087};
    static inline const std::string KEY_088{analytics_tokens::KEY_088};
    static inline const std::string KEY_089{analytics_tokens::KEY_089};
    static inline const std::string KEY_090{analytics_tokens::KEY_090};
    static inline const std::string KEY_091{analytics_tokens::KEY_091};
    static inline const std::string KEY_092{analytics_tokens::KEY_092};
    static inline const std::string KEY_093{analytics_tokens::KEY_093};
    static inline const std::string KEY_094{analytics_tokens::KEY_094};
    static inline const std::string KEY_095{analytics_tokens::KEY_095};
    static inline const std::string KEY_096{analytics_tokens::KEY_096};
    static inline const std::string KEY_097{analytics_tokens::KEY_097};
    static inline const std::string KEY_098{analytics_tokens::KEY_098};
    static inline const std::string KEY_099{analytics_tokens::KEY_099};
    static inline const std::string KEY_100{analytics_tokens::KEY_100};
    static inline const std::string KEY_101{analytics_tokens::KEY_101};
    static inline const std::string KEY_102{analytics_tokens::KEY_102};
    static inline const std::string KEY_103{analytics_tokens::KEY_103};
    static inline const std::string KEY_104{analytics_tokens::KEY_104};
    static inline const std::string KEY_105{analytics_tokens::KEY_105};
    static inline const std::string KEY_106{analytics_tokens::KEY_106};
    static inline const std::string KEY_107{analytics_tokens::KEY_107};
    static inline const std::string KEY_108{analytics_tokens::KEY_108};
    static inline const std::string KEY_109{analytics_tokens::KEY_109};
    static inline const std::string KEY_110{analytics_tokens::KEY_110};
    static inline const std::string KEY_111{analytics_tokens::KEY_111};
    static inline const std::string KEY_112{analytics_tokens::KEY_112};
    // The keys are separate members and not an array, so a further key added below changes none of
    // the existing ones.
    static inline const std::string KEY_113{analytics_tokens::KEY_113};
};

}  // namespace ew
