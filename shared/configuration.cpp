#include "shared/configuration.h"

#include <cmath>

namespace shared {
namespace {

// Items 17 and 19 are integers to the data logger and singles to the installer; a whole value
// must come out with the integer's text either way.
void WriteWholeOrSingle(pc::runtime::SequentialWriter& out, float value) {
  if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
    out.WriteInteger(static_cast<long>(value));
  } else {
    out.WriteSingle(value);
  }
}

ChannelLine ReadChannelLine(pc::runtime::SequentialReader& in) {
  ChannelLine c;
  c.ChannelNames = in.ReadText();
  c.ChannelUnits = in.ReadText();
  c.AlarmHigh = in.ReadInteger();
  c.AlarmLow = in.ReadInteger();
  c.ChannelMultiplier = in.ReadSingle();
  c.ChannelOffset = in.ReadSingle();
  c.ZeroClamp = in.ReadSingle();
  c.DigitalNames = in.ReadText();
  c.DigitalMonitor = in.ReadInteger();
  c.DigitalOutputTarget = in.ReadInteger();
  c.DigitalTrigger = in.ReadInteger();
  c.DigitalOutputKind = in.ReadInteger();
  c.ControlType = in.ReadInteger();
  c.DerivativeTime = in.ReadSingle();
  c.SetPoint = in.ReadSingle();
  c.SpareChannelValue = in.ReadSingle();
  c.IntegralTime = in.ReadSingle();
  c.ControlGain = in.ReadSingle();
  c.ChannelGain = in.ReadInteger();
  c.CompareChannel = in.ReadInteger();
  return c;
}

void WriteChannelLine(pc::runtime::SequentialWriter& out, const ChannelLine& c) {
  out.WriteText(c.ChannelNames);
  out.WriteText(c.ChannelUnits);
  out.WriteInteger(c.AlarmHigh);
  out.WriteInteger(c.AlarmLow);
  out.WriteSingle(c.ChannelMultiplier);
  out.WriteSingle(c.ChannelOffset);
  out.WriteSingle(c.ZeroClamp);
  out.WriteText(c.DigitalNames);
  out.WriteInteger(c.DigitalMonitor);
  out.WriteInteger(c.DigitalOutputTarget);
  out.WriteInteger(c.DigitalTrigger);
  out.WriteInteger(c.DigitalOutputKind);
  out.WriteInteger(c.ControlType);
  out.WriteSingle(c.DerivativeTime);
  out.WriteSingle(c.SetPoint);
  out.WriteSingle(c.SpareChannelValue);
  out.WriteSingle(c.IntegralTime);
  out.WriteSingle(c.ControlGain);
  out.WriteInteger(c.ChannelGain);
  out.WriteInteger(c.CompareChannel);
  out.EndLine();
}

GlobalLine ReadGlobalLine(pc::runtime::SequentialReader& in) {
  GlobalLine g;
  g.MaxVoltage = in.ReadSingle();
  g.IntervalHours = in.ReadInteger();
  g.IntervalMinutes = in.ReadInteger();
  g.IntervalSeconds = in.ReadInteger();
  g.DisplayType = in.ReadInteger();
  g.ChannelCount = in.ReadInteger();
  g.GenericBase = in.ReadInteger();
  g.GenericSelectPort = in.ReadInteger();
  g.GenericLowPort = in.ReadInteger();
  g.GenericHighPort = in.ReadInteger();
  g.GenericDummyPort1 = in.ReadInteger();
  g.SpareInteger = in.ReadInteger();
  g.IntervalHz = in.ReadInteger();
  g.SpareSingle = in.ReadSingle();
  g.ReadsPerSample = in.ReadInteger();
  g.GenericDummyPort2 = in.ReadInteger();
  g.RequestedHz = in.ReadSingle();
  g.LowestValue = in.ReadSingle();
  g.ScansPerRun = in.ReadSingle();
  g.Polarity = in.ReadInteger();
  g.SpareText1 = in.ReadText();
  g.SpareText2 = in.ReadText();
  g.ScreenType = in.ReadText();
  g.SpareText3 = in.ReadText();
  g.SamplesPerScanText = in.ReadText();
  g.DataSubdir = in.ReadText();
  g.ScanModeText = in.ReadText();
  g.AutoPrintMode = in.ReadText();
  g.SpareText4 = in.ReadText();
  g.PrintFormat = in.ReadText();
  g.ManualScanText = in.ReadText();
  g.AutoTransferMode = in.ReadText();
  g.LinearisationSwitch = in.ReadText();
  return g;
}

void WriteGlobalLine(pc::runtime::SequentialWriter& out, const GlobalLine& g) {
  out.WriteSingle(g.MaxVoltage);
  out.WriteInteger(g.IntervalHours);
  out.WriteInteger(g.IntervalMinutes);
  out.WriteInteger(g.IntervalSeconds);
  out.WriteInteger(g.DisplayType);
  out.WriteInteger(g.ChannelCount);
  out.WriteInteger(g.GenericBase);
  out.WriteInteger(g.GenericSelectPort);
  out.WriteInteger(g.GenericLowPort);
  out.WriteInteger(g.GenericHighPort);
  out.WriteInteger(g.GenericDummyPort1);
  out.WriteInteger(g.SpareInteger);
  out.WriteInteger(g.IntervalHz);
  out.WriteSingle(g.SpareSingle);
  out.WriteInteger(g.ReadsPerSample);
  out.WriteInteger(g.GenericDummyPort2);
  WriteWholeOrSingle(out, g.RequestedHz);
  out.WriteSingle(g.LowestValue);
  WriteWholeOrSingle(out, g.ScansPerRun);
  out.WriteInteger(g.Polarity);
  out.WriteText(g.SpareText1);
  out.WriteText(g.SpareText2);
  out.WriteText(g.ScreenType);
  out.WriteText(g.SpareText3);
  out.WriteText(g.SamplesPerScanText);
  out.WriteText(g.DataSubdir);
  out.WriteText(g.ScanModeText);
  out.WriteText(g.AutoPrintMode);
  out.WriteText(g.SpareText4);
  out.WriteText(g.PrintFormat);
  out.WriteText(g.ManualScanText);
  out.WriteText(g.AutoTransferMode);
  out.WriteText(g.LinearisationSwitch);
  out.EndLine();
}

}  // namespace

ConfigurationFile ReadConfiguration(pc::runtime::SequentialReader& in) {
  ConfigurationFile config;
  for (int n = 1; n <= kChannels; ++n) {
    config.channel[n] = ReadChannelLine(in);
    for (int k = 1; k <= kLinearisationPoints; ++k) {
      config.LinearisationTable[n][k] = in.ReadSingle();
    }
  }
  config.global = ReadGlobalLine(in);
  return config;
}

void WriteConfiguration(pc::runtime::SequentialWriter& out, const ConfigurationFile& config) {
  for (int n = 1; n <= kChannels; ++n) {
    WriteChannelLine(out, config.channel[n]);
    for (int k = 1; k <= kLinearisationPoints; ++k) {
      out.WriteSingle(config.LinearisationTable[n][k]);
      out.EndLine();
    }
  }
  WriteGlobalLine(out, config.global);
}

}  // namespace shared
