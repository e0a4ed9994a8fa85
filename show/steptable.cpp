// TEMPORARY: the step table comes with the sequencer.
