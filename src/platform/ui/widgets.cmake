target_sources(orvanta_platform PRIVATE
)
